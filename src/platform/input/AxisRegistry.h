#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

/// A registry of named input axes with values -1..1. Two are in use: the on-screen joystick
/// registry (sticks and touch pads) and the virtual-axis registry (drive inputs).
///
/// Reading an unknown name gives 0. An override (scenarios) wins over the written value
/// until it is cleared.
class AxisRegistry {
public:
    static AxisRegistry& Joystick();
    static AxisRegistry& Virtual();

    /// The value, clamped to -1..1; 0 for an unknown name.
    float GetAxis(std::string_view name) const;
    /// Writes a value (clamped to -1..1) and registers the name if needed.
    void SetAxis(std::string_view name, float value);
    bool Has(std::string_view name) const;
    void Unregister(std::string_view name);

    void SetOverride(std::string_view name, float value);
    void ClearOverride(std::string_view name);
    /// Forgets every axis and override.
    void Clear();

private:
    struct Axis {
        float value = 0;
        bool overridden = false;
        float overrideValue = 0;
    };
    /// Looks names up without building a string: machines read axes by name every frame.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, Axis, NameHash, std::equal_to<>> axes_;
};

} // namespace platform

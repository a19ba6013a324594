#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <optional>
#include <string>

namespace Construction {

/// Precision aids at work: a readout of how high the tool's working point (a WorkToolPoint:
/// bucket teeth, a hook) is above the ground, or how deep below it, and a faint disc on the
/// ground under it. Both show only in work mode, and only while the player's preference is on
/// (on by default; switched in the pause screen). The vehicle controller adds it to a vehicle
/// that marks a tool.
class ToolAids : public platform::Behaviour {
    GW_OBJECT(ToolAids, platform::Behaviour)
public:
    /// The preference that switches the aids; 1 (on) when never set.
    static inline const std::string PreferenceKey = "precisionAids";
    /// Metres the ground is looked for above and below the tool.
    static constexpr float SearchRange = 60;
    /// Metres the marker floats above the ground, so it is not hidden in it.
    static constexpr float MarkerLift = 0.03f;

    platform::Ref<platform::Transform> tool;    ///< the working point
    platform::Ref<platform::GameObject> marker; ///< the ground disc, made on first show

    static bool Enabled();
    /// Stores the preference at once.
    static void SetEnabled(bool on);

    /// The height of the ground under (or over) `point`: the first solid surface found from
    /// SearchRange above it downwards that is not part of `vehicle` (its bucket and boom do not
    /// count as ground) nor the object `tool` sits on (a hook hanging free of the vehicle);
    /// none when nothing is found.
    static std::optional<float> GroundHeight(platform::Transform* vehicle,
                                             const platform::Vector3& point,
                                             const platform::Transform* tool = nullptr);

    /// The tool's height above the ground now (negative: below it), if there is ground.
    std::optional<float> ToolHeight() const;
    /// Whether the aids show now.
    bool Showing() const { return showing_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Hide();
    bool showing_ = false;
};

} // namespace Construction

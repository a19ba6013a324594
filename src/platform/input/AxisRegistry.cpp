/*
 * Keeps named axis values in two process-wide registries, each built on its first use. A written
 * value and an override sit side by side in one entry, and reads pick the override while its flag
 * is set.
 */
#include "platform/input/AxisRegistry.h"

#include <algorithm>

namespace platform {

namespace {

float ClampAxis(float value) {
    if (!(value == value)) return 0; // NaN from a broken source reads as rest
    return std::clamp(value, -1.0f, 1.0f);
}

} // namespace

AxisRegistry& AxisRegistry::Joystick() {
    static AxisRegistry registry;
    return registry;
}

AxisRegistry& AxisRegistry::Virtual() {
    static AxisRegistry registry;
    return registry;
}

float AxisRegistry::GetAxis(std::string_view name) const {
    auto found = axes_.find(name);
    if (found == axes_.end()) return 0;
    return found->second.overridden ? found->second.overrideValue : found->second.value;
}

void AxisRegistry::SetAxis(std::string_view name, float value) {
    auto found = axes_.find(name);
    if (found == axes_.end()) found = axes_.emplace(std::string(name), Axis{}).first;
    found->second.value = ClampAxis(value);
}

bool AxisRegistry::Has(std::string_view name) const { return axes_.find(name) != axes_.end(); }

void AxisRegistry::Unregister(std::string_view name) {
    auto found = axes_.find(name);
    if (found != axes_.end()) axes_.erase(found);
}

void AxisRegistry::SetOverride(std::string_view name, float value) {
    // Creates the axis when it is missing, so an override may come before the first write; a later
    // SetAxis changes just the value hidden beneath it.
    Axis& axis = axes_[std::string(name)];
    axis.overridden = true;
    axis.overrideValue = ClampAxis(value);
}

void AxisRegistry::ClearOverride(std::string_view name) {
    auto found = axes_.find(name);
    // The entry stays, so Has remains true and reads fall back to the last written value.
    if (found != axes_.end()) found->second.overridden = false;
}

void AxisRegistry::Clear() { axes_.clear(); }

} // namespace platform

/*
 * Tracks the enabled settings components and answers which one is in force. The list keeps the
 * order of enabling, so a component that is switched off and on again goes to the back: with A and
 * B enabled, toggling A leaves B in force.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Reflect.h"

#include <vector>

namespace platform {

GW_REFLECT(RenderSettings) {
    t.Field("ambientLight", &RenderSettings::ambientLight);
    t.Field("fog", &RenderSettings::fog);
    t.Field("fogColor", &RenderSettings::fogColor);
    t.Field("fogStartDistance", &RenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &RenderSettings::fogEndDistance);
    t.Field("skyTopColor", &RenderSettings::skyTopColor);
    t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
    t.Field("skyGroundColor", &RenderSettings::skyGroundColor);
}

namespace {
// A local static is built on first use, so the list exists however early a component is enabled.
std::vector<Ref<RenderSettings>>& EnabledSettings() {
    static std::vector<Ref<RenderSettings>> settings;
    return settings;
}
} // namespace

void RenderSettings::OnEnable() { EnabledSettings().push_back(this); }

void RenderSettings::OnDisable() {
    // Entries whose object is gone are swept out along with this one.
    std::erase_if(EnabledSettings(),
                  [this](const Ref<RenderSettings>& s) { return s.unchecked() == this || !s; });
}

const RenderSettings& RenderSettings::active() {
    for (const auto& settings : EnabledSettings())
        if (settings) return *settings;
    // Never attached to an object: it only carries the default values.
    static const RenderSettings defaults;
    return defaults;
}

} // namespace platform

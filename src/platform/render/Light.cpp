/*
 * Keeps the enabled lights in the order they were enabled and picks the sun from them.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflect.h"

#include <vector>

namespace platform {

GW_REFLECT(Light) {
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
}

namespace {
std::vector<Ref<Light>>& EnabledLights() {
    static std::vector<Ref<Light>> lights;
    return lights;
}
} // namespace

void Light::OnEnable() { EnabledLights().push_back(this); }

void Light::OnDisable() {
    // Dead references are dropped along with this light.
    std::erase_if(EnabledLights(),
                  [this](const Ref<Light>& l) { return l.unchecked() == this || !l; });
}

Light* Light::sun() {
    // Enabling order decides between several directional lights: when the current sun is disabled
    // the next one takes over, and on being enabled again it joins at the end.
    for (const auto& light : EnabledLights())
        if (light && light->isActiveAndEnabled() && light->type == LightType::Directional)
            return light.get();
    return nullptr;
}

} // namespace platform

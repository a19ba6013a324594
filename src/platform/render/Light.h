#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Color.h"

namespace platform {

GW_ENUM(LightType, Directional, Point)

/// A light source. The first enabled directional light is the sun: it shades lit materials
/// from its transform's forward direction and casts the scene's one shadow map.
class Light : public Behaviour {
    GW_OBJECT(Light, Behaviour)
public:
    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f, 1);
    float intensity = 1;
    bool shadows = true;         ///< casts the shadow map (directional lights only)
    float shadowStrength = 0.6f; ///< 0: no darkening in shadow, 1: ambient light only

    /// The sun: the first enabled directional light, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform

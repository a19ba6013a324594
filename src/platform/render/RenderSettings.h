#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace platform {

/// The scene's light and air: ambient light, distance fog and the sky gradient. A scene sets
/// them with a RenderSettings component; without one the defaults below hold.
class RenderSettings : public Behaviour {
    GW_OBJECT(RenderSettings, Behaviour)
public:
    Color ambientLight = Color(0.42f, 0.45f, 0.5f, 1);
    bool fog = true;
    Color fogColor = Color(0.7f, 0.78f, 0.86f, 1);
    float fogStartDistance = 60; ///< world units from the camera
    float fogEndDistance = 400;  ///< world units; full fog beyond
    Color skyTopColor = Color(0.25f, 0.45f, 0.78f, 1);
    Color skyHorizonColor = Color(0.72f, 0.8f, 0.88f, 1);
    Color skyGroundColor = Color(0.38f, 0.36f, 0.33f, 1);

    /// The settings in force: those of the first enabled RenderSettings, else the defaults.
    static const RenderSettings& active();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace Construction {

/// The guidance arrow in front of the camera: every frame it levels itself, turns towards its
/// target on the horizontal plane at a limited rate and raises its nose a little.
class NavigationArrow : public platform::Behaviour {
    GW_OBJECT(NavigationArrow, platform::Behaviour)
public:
    static constexpr float turnSpeed = 80; ///< degrees per second towards the target
    static constexpr float tiltAngle = 10; ///< degrees the nose is raised

    platform::Ref<platform::Transform> currentTarget; ///< the point the arrow turns towards

    void UpdateTarget(platform::Transform* newTarget) { currentTarget = newTarget; }

    void Update() override;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

#include <string>

namespace Construction {

/// The tipping body of a dump truck. It turns about its local x axis (the hinge) from the
/// pose it had on the first frame, between 0 (lowered) and 70 degrees, at 20 degrees per
/// second while its stick is pushed past 0.6 either way. The container on the body hands its
/// load to the zone it is over once the body passes 60 degrees on a level truck.
///
/// A tap of the tip switch (a GUI event under `tipEventTag` above 0.5) raises the body all
/// the way at the same speed, holds it for `tipHoldSeconds` and lowers it again; pushing the
/// stick past 0.6 takes over from the switch at once.
class TrackControl : public platform::Behaviour {
    GW_OBJECT(TrackControl, platform::Behaviour)
public:
    static constexpr float BODY_ANGLE_MIN = 0;      ///< degrees
    static constexpr float BODY_ANGLE_MAX = 70;     ///< degrees
    static constexpr float BODY_SPEED = 20;         ///< degrees per second
    static constexpr float JOYSTICK_EPSILON = 0.6f; ///< stick deflection that moves nothing

    std::string scoopAxisName;               ///< joystick axis of the body
    platform::Ref<platform::Transform> body; ///< the tipping body, hinged at its origin
    platform::Quaternion startBodyRotate;    ///< the body's local rotation on the first frame
    float currentBodyAngle = 0;              ///< degrees from the first frame's pose
    std::string tipEventTag;                 ///< GUI event of the tip switch; empty: none
    float tipHoldSeconds = 1;                ///< s the switch's cycle holds the body raised

    /// Turns the body by `incrementDegree`, kept within BODY_ANGLE_MIN..BODY_ANGLE_MAX.
    void RotateMainArm(float incrementDegree);
    /// Starts the switch's raise-hold-lower cycle unless one is running.
    void Tip();
    /// The tip switch: a value above 0.5 starts a cycle; the switch turning off does nothing.
    void OnTipEvent(float value);
    /// The switch's cycle is running.
    bool IsTipping() const { return phase_ != Phase::Idle; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, Raise, Hold, Lower };
    /// The switch's step this frame, in degrees; advances the cycle.
    float CycleStep(float deltaTime);

    Phase phase_ = Phase::Idle;
    float held_ = 0;
    bool listening_ = false;
};

} // namespace Construction

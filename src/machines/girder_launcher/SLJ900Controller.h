#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "vehicles/controls/ManipulatorState.h"

#include <array>
#include <string>

namespace Construction {

/// The bridge-girder launcher. It walks along a row of columns with two binders (legs that
/// clamp onto a column), a chassis that slides while only the first binder holds, and a span
/// elevator that lifts the girder while both binders hold. The column locks on the binders
/// report a column into `isTouching`; this controller turns contact into locks every frame:
///
/// | first binder | second binder | body              | chassis slides | span moves |
/// |--------------|---------------|-------------------|----------------|------------|
/// | free         | free          | simulated         | no             | no         |
/// | holding      | free          | kinematic, binder detached | yes   | no         |
/// | holding      | holding       | kinematic, binder detached | no    | yes        |
/// | free         | holding       | simulated         | no             | no         |
///
/// A binder is released once it is turned more than 0.1 (quaternion x) off its rest pose.
/// Levers that ask for a move the table does not allow (the chassis with no binder holding,
/// the span with one) do nothing. The launcher cannot be turned by the driver.
class SLJ900Controller : public platform::Behaviour {
    GW_OBJECT(SLJ900Controller, platform::Behaviour)
public:
    platform::Ref<platform::Transform> binderFirst;
    platform::Ref<platform::Transform> binderSecond;
    platform::Ref<platform::Transform> spanElevator;     ///< the girder lift
    platform::Ref<platform::AudioSource> hydraulicSound; ///< optional looping noise
    float rotationSpeed = 20;                            ///< binder rate, see ApplyXRotation
    float translationSpeed = 20;                         ///< chassis (m/s) and span elevator rate
    std::string MoveChasisEvent;
    std::string BinderFirstEvent;
    std::string BinderSecondEvent;
    std::string SpanElevatorEvent;

    std::array<bool, 2> isTouching{}; ///< per binder: it holds a column
    ManipulatorState binderFirstManipulatorState = ManipulatorState::Zero;
    ManipulatorState binderChasisManipulatorState = ManipulatorState::Zero;
    ManipulatorState binderSecondManipulatorState = ManipulatorState::Zero;
    ManipulatorState spanElevatorState = ManipulatorState::Zero;
    bool isTranslateAvailable = false;       ///< the chassis may slide
    bool isBridgeTranslateAvailable = false; ///< the span elevator may move

    /// The chassis may slide forward while the second binder is at most this far ahead of
    /// the first, and back while it is at least `kChassisMin` ahead (both inclusive).
    static constexpr float kChassisMax = 30;
    static constexpr float kChassisMin = 0.5f;
    /// The span elevator's height above the launcher's origin (inclusive bounds).
    static constexpr float kSpanMax = 1.52f;
    static constexpr float kSpanMin = 0.1f;
    /// A binder turned past this (quaternion x, either way) has left its column.
    static constexpr float kReleaseTurn = 0.1f;
    /// The binder and span steps are tuned per frame at this frame time; they are scaled
    /// by it rather than by a second factor of the frame time, so that they move as fast
    /// at any frame rate.
    static constexpr float kTuningFrame = 1.0f / 60.0f;

    /// Lever handlers (GUI events): the lever's raw value as the part's state.
    void BinderChasisChangeState(float value);
    void BinderFirstChangeState(float value);
    void BinderSecondChangeState(float value);
    void SpanElevatorChangeState(float value);

    /// Clears both contact flags.
    void ResetTouching() { isTouching = {}; }

    /// Moves the launcher along its forward direction by `distance`.
    void MoveChasis(float distance);
    /// Turns a binder about its local x: quaternion x + step (caller's speed × frame time,
    /// scaled by the tuning frame), clamped to low..high, keeping the rotation's w.
    void ApplyXRotation(platform::Transform* binder, float speed, float low, float high);
    /// Raises (positive) or lowers a part in world space by the caller's speed × frame
    /// time, scaled by the tuning frame.
    void ChangeYPosition(platform::Transform* part, float movement);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateLocks();
    platform::Rigidbody* rb_ = nullptr;
    bool listening_ = false;
    bool playHydraulicSound_ = false;
    /// Physics steps left in which a body just let go of its anchor is held still: the
    /// physics hands it the velocity of its last anchored slide, which would fling it on.
    int settleSteps_ = 0;
    platform::Vector3 releasedAt_;     ///< where the body was let go
    std::array<bool, 2> loggedHold_{}; ///< the holds last written to the log
};

} // namespace Construction

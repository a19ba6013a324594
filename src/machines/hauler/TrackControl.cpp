/*
 * Tips a truck body from either a stick or a timed switch cycle. Each frame Update asks the stick
 * first and falls back on the cycle's step; both go through RotateMainArm, which poses the body
 * from the rotation captured in Start. The angle and the cycle's phase are the shared state, so
 * Start must run before the first turn.
 */
#include "machines/hauler/TrackControl.h"

#include "gui/GUIController.h"
#include "machines/common/LimitedTurn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"

namespace Construction {

GW_REFLECT(TrackControl) {
    t.Field("scoopAxisName", &TrackControl::scoopAxisName);
    t.Field("body", &TrackControl::body);
    t.Field("startBodyRotate", &TrackControl::startBodyRotate);
    t.Field("currentBodyAngle", &TrackControl::currentBodyAngle);
    t.Field("tipEventTag", &TrackControl::tipEventTag);
    t.Field("tipHoldSeconds", &TrackControl::tipHoldSeconds);
    t.Method<float>("RotateMainArm", &TrackControl::RotateMainArm);
    t.Method("Tip", &TrackControl::Tip);
    t.Method<float>("OnTipEvent", &TrackControl::OnTipEvent);
}

// Update leaves the dead zone to LimitedTurn, so the constant published here has to match the one
// applied there.
static_assert(TrackControl::JOYSTICK_EPSILON == LimitedTurn::kStickEpsilon);

void TrackControl::Start() {
    if (platform::Transform* part = body.get())
        startBodyRotate = part->localRotation();
    else
        platform::Log::Error("TrackControl on " + GetName() + ": no body set");
    if (tipEventTag.empty()) return;
    // Never creates a screen manager: without one no switch can reach the body.
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(tipEventTag, this, &TrackControl::OnTipEvent);
        listening_ = true;
    }
}

void TrackControl::OnDestroy() {
    // Set only if Start registered the handler, so an untagged body has nothing to remove.
    if (!listening_) return;
    if (GUIController* gui = GUIController::Find())
        gui->RemoveEventListener(tipEventTag, this, &TrackControl::OnTipEvent);
    listening_ = false;
}

// A deactivated truck forgets a cycle in progress; the body stays where it is.
void TrackControl::OnDisable() { phase_ = Phase::Idle; }

void TrackControl::OnTipEvent(float value) {
    if (value > 0.5f) Tip();
}

void TrackControl::Tip() {
    // A tap during a cycle neither restarts nor extends it. A phase set while disabled would
    // otherwise wait and run on enabling.
    if (phase_ != Phase::Idle || !isActiveAndEnabled()) return;
    phase_ = Phase::Raise;
    held_ = 0;
}

void TrackControl::Update() {
    float dt = platform::Time::deltaTime();
    float stick = platform::AxisRegistry::Joystick().GetAxis(scoopAxisName);
    if (float step = LimitedTurn::StickStep(stick, BODY_SPEED, dt)) {
        // The interrupted cycle is dropped, not paused: once the stick is released, the body stays
        // where it was left.
        phase_ = Phase::Idle;
        RotateMainArm(step);
        return;
    }
    if (float step = CycleStep(dt)) RotateMainArm(step);
}

float TrackControl::CycleStep(float dt) {
    switch (phase_) {
    case Phase::Idle:
        return 0;
    case Phase::Raise:
        // From 0 to 70 degrees at 20 per second takes 3.5 s; with a 1 s hold and the way down, a
        // full cycle lasts about 8 s. The frame that finds the limit reached only changes phase.
        if (currentBodyAngle < BODY_ANGLE_MAX) return BODY_SPEED * dt;
        phase_ = Phase::Hold;
        return 0;
    case Phase::Hold:
        held_ += dt;
        if (held_ >= tipHoldSeconds) phase_ = Phase::Lower;
        return 0;
    case Phase::Lower:
        if (currentBodyAngle > BODY_ANGLE_MIN) return -BODY_SPEED * dt;
        phase_ = Phase::Idle;
        return 0;
    }
    return 0;
}

void TrackControl::RotateMainArm(float incrementDegree) {
    platform::Quaternion pose = LimitedTurn::Turn(startBodyRotate, currentBodyAngle,
                                                  incrementDegree, BODY_ANGLE_MIN, BODY_ANGLE_MAX);
    if (platform::Transform* part = body.get()) part->SetLocalRotation(pose);
}

} // namespace Construction

/*
 * Supplies the joints, levers, cables and mode lock that the drilling rigs build their frames
 * from; it has no Update of its own here, so a subclass calls the steps in its order. Lever events
 * store a state, the Step methods turn it into a distance, and the Move methods apply it within
 * limits. Moves raise playHydraulicSound, so FinishSound belongs after them, as does UpdateCables,
 * which reads the joints' new places. UpdateDrilledIn likewise follows the drill's step, and its
 * result locks the tower and the drive mode.
 */
#include "machines/drill/DrillRigControl.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/Manipulator.h"
#include "machines/common/WorkModeHold.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/CarController.h"

#include <algorithm>
#include <cmath>

namespace Construction {

// The start locations are left out because Start measures them from the joints. Unlike those,
// cableLine and cableDrill are listed, and Start does not look them up.
GW_REFLECT(DrillRigControl) {
    t.Field("drill", &DrillRigControl::drill);
    t.Field("tube", &DrillRigControl::tube);
    t.Field("hook", &DrillRigControl::hook);
    t.Field("towerModel", &DrillRigControl::towerModel);
    t.Field("hookBase", &DrillRigControl::hookBase);
    t.Field("drillBase", &DrillRigControl::drillBase);
    t.Field("DrillTagEvent", &DrillRigControl::DrillTagEvent);
    t.Field("TubeTagEvent", &DrillRigControl::TubeTagEvent);
    t.Field("HookTagEvent", &DrillRigControl::HookTagEvent);
    t.Field("CraneTowerRotateAxis", &DrillRigControl::CraneTowerRotateAxis);
    t.Field("leftTrack", &DrillRigControl::leftTrack);
    t.Field("rightTrack", &DrillRigControl::rightTrack);
    t.Field("cableLine", &DrillRigControl::cableLine);
    t.Field("cableDrill", &DrillRigControl::cableDrill);
    t.Field("hydraulicSound", &DrillRigControl::hydraulicSound);
    t.Field("ROTATE_SPEED", &DrillRigControl::ROTATE_SPEED);
    t.Field("DRILL_SPEED", &DrillRigControl::DRILL_SPEED);
    t.Field("DRILL_MIN_POSITION", &DrillRigControl::DRILL_MIN_POSITION);
    t.Field("DRILL_MAX_POSITION", &DrillRigControl::DRILL_MAX_POSITION);
    t.Field("TUBE_SPEED", &DrillRigControl::TUBE_SPEED);
    t.Field("TUBE_MIN_POSITION", &DrillRigControl::TUBE_MIN_POSITION);
    t.Field("TUBE_MAX_POSITION", &DrillRigControl::TUBE_MAX_POSITION);
    t.Field("HOOK_SPEED", &DrillRigControl::HOOK_SPEED);
    t.Field("HOOK_MIN_POSITION", &DrillRigControl::HOOK_MIN_POSITION);
    t.Field("HOOK_MAX_POSITION", &DrillRigControl::HOOK_MAX_POSITION);
    t.Field("MIN_DRILL_OFFSET_FOR_BLOCK", &DrillRigControl::MIN_DRILL_OFFSET_FOR_BLOCK);
    t.Field("currentDrillOffset", &DrillRigControl::currentDrillOffset);
    t.Field("drillMark", &DrillRigControl::drillMark);
    t.Field("tubeMark", &DrillRigControl::tubeMark);
    t.Field("currentTubeOffset", &DrillRigControl::currentTubeOffset);
    t.Field("currentHookOffset", &DrillRigControl::currentHookOffset);
    t.Field("drillManipulatorState", &DrillRigControl::drillManipulatorState);
    t.Field("hookManipulatorState", &DrillRigControl::hookManipulatorState);
    t.Field("tubeManipulatorState", &DrillRigControl::tubeManipulatorState);
    t.Field("isDrilled", &DrillRigControl::isDrilled);
    t.Method("RotateTower", &DrillRigControl::RotateTower);
    t.Method("MoveDrill", &DrillRigControl::MoveDrill);
    t.Method("MoveTube", &DrillRigControl::MoveTube);
    t.Method("MoveHook", &DrillRigControl::MoveHook);
    t.Method("DrillChangeState", &DrillRigControl::DrillChangeState);
    t.Method("TubeChangeState", &DrillRigControl::TubeChangeState);
    t.Method("HookChangeState", &DrillRigControl::HookChangeState);
}

namespace {

/// Moves `joint` to its start plus the offset whose y is stepped by `step` and clamped.
void Slide(platform::Transform* joint, const platform::Vector3& start, platform::Vector3& offset,
           float step, float minimum, float maximum) {
    // std::clamp requires minimum <= maximum, so a template must keep each pair of limits in
    // order. With limits 0 and 10, an offset of 9.95 and a step of 0.08 give 10.03, which is
    // stored as 10. The offset is stepped even when there is no joint.
    offset.y = std::clamp(offset.y + step, minimum, maximum);
    if (joint) joint->SetLocalPosition(start + offset);
}

// A rig may lack some joints; a missing one counts as starting at the default vector.
platform::Vector3 LocalPositionOf(const platform::Transform* joint) {
    return joint ? joint->localPosition() : platform::Vector3();
}

} // namespace

void DrillRigControl::Start() {
    // Offsets are measured from these positions, so they must be taken before any joint moves.
    startDrillLocation = LocalPositionOf(drill.get());
    startTubeLocation = LocalPositionOf(tube.get());
    startHookLocation = LocalPositionOf(hook.get());
    if (GUIController* gui = GUIController::Find()) {
        // Virtual, so each rig hooks up only the levers it has. The states of the others remain at
        // Zero unless something else sets them.
        RegisterLevers(*gui);
        listening_ = true;
    }
    WorkModeHold::Register(*this);
    // Draws both cables once, including the hook cable of a rig that later passes false.
    UpdateCables(true);
}

void DrillRigControl::OnDestroy() {
    if (listening_)
        if (GUIController* gui = GUIController::Find()) UnregisterLevers(*gui);
    listening_ = false;
    // A rig leaving while drilled in does not leave the next vehicle locked in its mode.
    if (blockedByDrill_)
        if (CarController* cars = CarController::Find()) cars->BlockCurrentDriveMode(false);
    blockedByDrill_ = false;
}

// An override needs a matching UnregisterLevers, because OnDestroy relies on that one to take back
// exactly what was added here.
void DrillRigControl::RegisterLevers(GUIController& gui) {
    gui.AddEventListener(DrillTagEvent, this, &DrillRigControl::DrillChangeState);
    gui.AddEventListener(TubeTagEvent, this, &DrillRigControl::TubeChangeState);
    gui.AddEventListener(HookTagEvent, this, &DrillRigControl::HookChangeState);
}

void DrillRigControl::UnregisterLevers(GUIController& gui) {
    gui.RemoveEventListener(DrillTagEvent, this, &DrillRigControl::DrillChangeState);
    gui.RemoveEventListener(TubeTagEvent, this, &DrillRigControl::TubeChangeState);
    gui.RemoveEventListener(HookTagEvent, this, &DrillRigControl::HookChangeState);
}

void DrillRigControl::DrillChangeState(float value) {
    drillManipulatorState = Manipulator::StateFor(value);
}
void DrillRigControl::TubeChangeState(float value) {
    tubeManipulatorState = Manipulator::StateFor(value);
}
void DrillRigControl::HookChangeState(float value) {
    hookManipulatorState = Manipulator::StateFor(value);
}

void DrillRigControl::RotateTower(float incrementDegree) {
    if (platform::Transform* tower = towerModel.get()) {
        platform::Vector3 euler = tower->localEulerAngles();
        tower->SetLocalEulerAngles({euler.x, euler.y + incrementDegree, euler.z});
    }
    // Raised even when no tower is set, since the flag follows the command and not the transform.
    playHydraulicSound = true;
}

float DrillRigControl::MarkGap() const {
    // Without both marks nothing holds the two apart.
    if (!drillMark || !tubeMark) return kMarkGap + 1;
    // The distance is absolute, so it does not tell which mark is higher. The callers pick the
    // direction that would close the gap.
    return std::fabs(tubeMark->position().y - drillMark->position().y);
}

void DrillRigControl::MoveDrill(float incrementPos) {
    if (incrementPos == 0) return;
    // Only raising is refused, so lowering can always open the gap again. This return comes before
    // the spin and the sound, so a drill held by the marks is still and silent, while one held by
    // its travel limit goes on spinning.
    if (incrementPos > 0 && MarkGap() <= kMarkGap) return;
    const float direction = incrementPos > 0 ? 1.0f : -1.0f;
    if (platform::Transform* spun = drill.get()) {
        platform::Vector3 euler = spun->localEulerAngles();
        // The spin depends on the direction and the frame time, not on the distance: 180 degrees
        // per second over 0.02 s is 3.6 degrees, positive when raising and negative when lowering.
        float spin = direction * kDrillSpinSpeed * platform::Time::deltaTime();
        spun->SetLocalEulerAngles({euler.x, euler.y + spin, euler.z});
    }
    Slide(drill.get(), startDrillLocation, currentDrillOffset, incrementPos, DRILL_MIN_POSITION,
          DRILL_MAX_POSITION);
    playHydraulicSound = true;
}

void DrillRigControl::MoveTube(float incrementPos) {
    if (incrementPos == 0) return;
    // Mirror image of the test in MoveDrill: the tube closes the gap by going down, so only that
    // is refused and raising stays possible.
    if (incrementPos < 0 && MarkGap() <= kMarkGap) return;
    Slide(tube.get(), startTubeLocation, currentTubeOffset, incrementPos, TUBE_MIN_POSITION,
          TUBE_MAX_POSITION);
    playHydraulicSound = true;
}

void DrillRigControl::MoveHook(float incrementPos) {
    // A resting hook lever moves nothing and so does not keep the hydraulics running.
    if (incrementPos == 0) return;
    Slide(hook.get(), startHookLocation, currentHookOffset, incrementPos, HOOK_MIN_POSITION,
          HOOK_MAX_POSITION);
    playHydraulicSound = true;
}

void DrillRigControl::RunBelts(const char* driveAxis, const char* turnAxis) {
    const platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
    platform::Vector3 velocity = body ? body->velocity() : platform::Vector3();
    // The dot product keeps only the speed along the heading, so sliding sideways does not run the
    // belts, while reversing does. Without a body the velocity is zero and Apply is not reached.
    if (std::fabs(platform::Vector3::Dot(velocity, transform()->forward())) > kDrivingSpeed)
        TrackAnimation::Apply(leftTrack.get(), rightTrack.get(), kBelts, body, driveAxis, turnAxis);
}

void DrillRigControl::TurnTowerFromStick() {
    float turn = platform::AxisRegistry::Joystick().GetAxis(CraneTowerRotateAxis);
    // This is the value from the last UpdateDrilledIn. A rig that turns its tower before that
    // call, as the drill car does, reacts to a new depth one frame later.
    if (isDrilled) return;
    const float step = ROTATE_SPEED * platform::Time::deltaTime();
    if (turn < -kTowerDeadZone)
        RotateTower(-step);
    else if (turn > kTowerDeadZone)
        RotateTower(step);
}

// The lever state is read anew each frame, so the drill keeps moving while the lever is held. A
// step of zero is dropped by MoveDrill.
void DrillRigControl::StepDrill() {
    MoveDrill(Manipulator::Step(drillManipulatorState, DRILL_SPEED, platform::Time::deltaTime()));
}
void DrillRigControl::StepTube() {
    MoveTube(Manipulator::Step(tubeManipulatorState, TUBE_SPEED, platform::Time::deltaTime()));
}
void DrillRigControl::StepHook() {
    MoveHook(Manipulator::Step(hookManipulatorState, HOOK_SPEED, platform::Time::deltaTime()));
}

void DrillRigControl::UpdateDrilledIn() {
    // Exactly at the block depth the state stays as it was.
    if (currentDrillOffset.y < MIN_DRILL_OFFSET_FOR_BLOCK)
        isDrilled = true;
    else if (currentDrillOffset.y > MIN_DRILL_OFFSET_FOR_BLOCK)
        isDrilled = false;

    CarController* cars = CarController::Find();
    // isDrilled is already up to date here, so the tower lock works without a CarController.
    if (!cars) return;
    // A block that is already in force is not claimed, so blockedByDrill_ stays false and the rig
    // will not lift it later. The test runs on each call: if the other holder lets go while the
    // drill is still down, the rig sets its own block then.
    if (isDrilled && !cars->BlockedDriveMode()) {
        cars->BlockCurrentDriveMode(true);
        blockedByDrill_ = true;
    } else if (!isDrilled && blockedByDrill_) {
        // Only the rig's own block is lifted: a mission that holds the mode keeps it held.
        if (cars->BlockedDriveMode()) cars->BlockCurrentDriveMode(false);
        // Cleared even if the block had already been lifted elsewhere, so the rig cannot later
        // release one it did not set.
        blockedByDrill_ = false;
    }
}

void DrillRigControl::FinishSound() {
    HydraulicSoundRules::ApplyLevel(hydraulicSound.get(), playHydraulicSound);
}

void DrillRigControl::UpdateCables(bool hookCable) {
    // Each cable needs both of its ends; one with an end missing is left as it was.
    if (hookCable && hookBase && hook) Manipulator::UpdateCable(cableLine.get(), *hookBase, *hook);
    if (drillBase && drill) Manipulator::UpdateCable(cableDrill.get(), *drillBase, *drill);
}

} // namespace Construction

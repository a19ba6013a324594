/*
 * Turns operator input into motion of the tower, the hook carriage and the hook, and keeps the
 * hoist cable stretched between the last two. The tower reads its joystick axis directly in
 * Update, while the two levers arrive as GUI events that only store a state, which Update then
 * turns into steps. Each sliding joint is placed at its start position plus a clamped offset, so
 * Start has to record those positions before the first move. The cable is redrawn last, after the
 * joints have reached their places for the frame.
 */
#include "machines/crane/CraneTowerControl.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/Manipulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace Construction {

// The compiler checks the member pointers but not the strings, so renaming a member leaves its
// string unchanged. The start positions, the offsets and cableLine are not listed, because Start
// and the Move methods fill them at run time.
GW_REFLECT(CraneTowerControl) {
    t.Field("ROTATE_SPEED", &CraneTowerControl::ROTATE_SPEED);
    t.Field("HOOK_BASE_SPEED", &CraneTowerControl::HOOK_BASE_SPEED);
    t.Field("HOOK_BASE_MIN_OFFSET", &CraneTowerControl::HOOK_BASE_MIN_OFFSET);
    t.Field("HOOK_BASE_MAX_OFFSET", &CraneTowerControl::HOOK_BASE_MAX_OFFSET);
    t.Field("HOOK_SPEED", &CraneTowerControl::HOOK_SPEED);
    t.Field("HOOK_MIN_OFFSET", &CraneTowerControl::HOOK_MIN_OFFSET);
    t.Field("HOOK_MAX_OFFSET", &CraneTowerControl::HOOK_MAX_OFFSET);
    t.Field("towerModel", &CraneTowerControl::towerModel);
    t.Field("hookBase", &CraneTowerControl::hookBase);
    t.Field("hook", &CraneTowerControl::hook);
    t.Field("CraneTowerRotateAxis", &CraneTowerControl::CraneTowerRotateAxis);
    t.Field("HookBaseEventTag", &CraneTowerControl::HookBaseEventTag);
    t.Field("HookEventTag", &CraneTowerControl::HookEventTag);
    t.Field("hydraulicSound", &CraneTowerControl::hydraulicSound);
    t.Method("RotateTower", &CraneTowerControl::RotateTower);
    t.Method("MoveHookBase", &CraneTowerControl::MoveHookBase);
    t.Method("MoveHook", &CraneTowerControl::MoveHook);
    t.Method("HookBaseChangeState", &CraneTowerControl::HookBaseChangeState);
    t.Method("HookChangeState", &CraneTowerControl::HookChangeState);
}

void CraneTowerControl::Start() {
    if (hookBase) startHookBaseLocation = hookBase->localPosition();
    if (hook) startHookLocation = hook->localPosition();
    cableLine = GetComponent<platform::LineRenderer>();
    // Without a GUI the levers stay at Zero, the tower still turns, and listening_ stays false so
    // that OnDestroy has nothing to undo.
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(HookBaseEventTag, this, &CraneTowerControl::HookBaseChangeState);
        gui->AddEventListener(HookEventTag, this, &CraneTowerControl::HookChangeState);
        listening_ = true;
    }
    // Update redraws only while something is operated, so the idle crane needs this first draw.
    UpdateCable();
}

void CraneTowerControl::OnDestroy() {
    // A lever moved after the crane is gone must not reach it.
    if (!listening_) return;
    // The GUI is looked up again because it may be gone by now. The tags must still hold the
    // values they had in Start, since they name what is removed.
    if (GUIController* gui = GUIController::Find()) {
        gui->RemoveEventListener(HookBaseEventTag, this, &CraneTowerControl::HookBaseChangeState);
        gui->RemoveEventListener(HookEventTag, this, &CraneTowerControl::HookChangeState);
    }
    listening_ = false;
}

// Only the state is kept here. Update goes on moving the carriage every frame until another event
// brings the state back to Zero, so a held lever needs no repeated events.
void CraneTowerControl::HookBaseChangeState(float value) {
    baseHookManipulatorState = Manipulator::StateFor(value);
}

void CraneTowerControl::HookChangeState(float value) {
    hookManipulatorState = Manipulator::StateFor(value);
}

void CraneTowerControl::Update() {
    const float dt = platform::Time::deltaTime();
    const float turn = platform::AxisRegistry::Joystick().GetAxis(CraneTowerRotateAxis);
    // The turn rate does not follow the stick: past the dead zone it is always full.
    if (turn < -kRotateDeadZone)
        RotateTower(-ROTATE_SPEED * dt);
    else if (turn > kRotateDeadZone)
        RotateTower(ROTATE_SPEED * dt);
    if (baseHookManipulatorState != ManipulatorState::Zero)
        MoveHookBase(Manipulator::Step(baseHookManipulatorState, HOOK_BASE_SPEED, dt));
    if (hookManipulatorState != ManipulatorState::Zero)
        MoveHook(Manipulator::Step(hookManipulatorState, HOOK_SPEED, dt));

    // Has to follow the turning above, because RotateTower raises the flag. The carriage and the
    // hook do not raise it, so they run without this sound.
    HydraulicSoundRules::ApplyLevel(hydraulicSound.get(), playHydraulicSound);

    // The cable moves only with the crane's own joints: a crane carried by something else
    // keeps the line it had.
    if (std::fabs(turn) > kRotateDeadZone || baseHookManipulatorState != ManipulatorState::Zero ||
        hookManipulatorState != ManipulatorState::Zero)
        UpdateCable();
}

void CraneTowerControl::RotateTower(float incrementDegree) {
    if (towerModel) towerModel->Rotate(platform::Vector3(0, 1, 0), incrementDegree);
    playHydraulicSound = true;
}

// The clamp acts on the stored offset and not on the transform, so pushing against a limit builds
// up no excess to unwind. With the default limits, an offset of 234.8 and an increment of 0.4 give
// 235.2, which is cut to 235. The offset advances even when hookBase is not set.
void CraneTowerControl::MoveHookBase(float incrementPos) {
    float z = currentBaseHookOffset.z + incrementPos;
    z = std::min(std::max(z, HOOK_BASE_MIN_OFFSET), HOOK_BASE_MAX_OFFSET);
    currentBaseHookOffset.z = z;
    if (hookBase) hookBase->SetLocalPosition(startHookBaseLocation + currentBaseHookOffset);
}

void CraneTowerControl::MoveHook(float incrementPos) {
    float y = currentHookOffset.y + incrementPos;
    // The range is lopsided: by default the hook can drop 200 units below its start but rise only
    // 5 above it.
    y = std::min(std::max(y, HOOK_MIN_OFFSET), HOOK_MAX_OFFSET);
    currentHookOffset.y = y;
    if (hook) hook->SetLocalPosition(startHookLocation + currentHookOffset);
}

void CraneTowerControl::UpdateCable() {
    if (hookBase && hook) Manipulator::UpdateCable(cableLine.get(), *hookBase, *hook);
}

} // namespace Construction

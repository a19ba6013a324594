/*
 * Drives a truck crane's turntable, boom, telescope and hook from one joystick axis and three GUI
 * levers. Lever events only store states, which Update turns into steps on every frame. The boom
 * keeps an accumulated angle, while the sections and the hook keep offsets from the local
 * positions recorded in Start. The hook's offset also sets the rope length of a simulated load, so
 * Update moves the hook first, then adjusts the rope, and draws the cable last. Start detaches
 * that load from the crane, which is why OnDestroy has to remove it separately.
 */
#include "machines/crane/CraneAutoController.h"

#include "gui/GUIController.h"
#include "machines/common/Manipulator.h"
#include "machines/common/WorkModeHold.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/RopeJoint.h"
#include "platform/render/LineRenderer.h"
#include "vehicles/CarController.h"
#include "vehicles/ToolAids.h"

#include <algorithm>
#include <cmath>

namespace Construction {

namespace {

/// The shortest rope the hoist leaves between the cable's top and a physical load.
constexpr float kShortestRope = 0.3f; // m

// The upper limit is applied last, so it wins if the limits are ever set the wrong way round;
// std::clamp would be undefined there.
float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

} // namespace

GW_REFLECT(CraneAutoController) {
    t.Field("basePart", &CraneAutoController::basePart);
    t.Field("partFirst", &CraneAutoController::partFirst);
    t.Field("partSecond", &CraneAutoController::partSecond);
    t.Field("partThird", &CraneAutoController::partThird);
    t.Field("partFourth", &CraneAutoController::partFourth);
    t.Field("hook", &CraneAutoController::hook);
    t.Field("hookBase", &CraneAutoController::hookBase);
    t.Field("regulator", &CraneAutoController::regulator);
    t.Field("physicHook", &CraneAutoController::physicHook);
    t.Field("physicHookTool", &CraneAutoController::physicHookTool);
    t.Field("partFisrtEvent", &CraneAutoController::partFisrtEvent);
    t.Field("partSecondEvent", &CraneAutoController::partSecondEvent);
    t.Field("partThirdEvent", &CraneAutoController::partThirdEvent);
    t.Method("FirstChangeState", &CraneAutoController::FirstChangeState);
    t.Method("SecondChangeState", &CraneAutoController::SecondChangeState);
    t.Method("ThirdChangeState", &CraneAutoController::ThirdChangeState);
}

void CraneAutoController::Start() {
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(partFisrtEvent, this, &CraneAutoController::FirstChangeState);
        gui->AddEventListener(partSecondEvent, this, &CraneAutoController::SecondChangeState);
        gui->AddEventListener(partThirdEvent, this, &CraneAutoController::ThirdChangeState);
        listening_ = true;
    }
    // Offsets are measured from these poses, so the authored pose counts as offset zero. They must
    // be recorded before the first move, which places each part at start plus offset.
    if (partFirst) startPartFirstLocation = partFirst->localPosition();
    if (partSecond) startPartSecondLocation = partSecond->localPosition();
    if (partThird) startPartThirdLocation = partThird->localPosition();
    if (partFourth) startPartFourthLocation = partFourth->localPosition();
    if (hook) startHookLocation = hook->localPosition();
    cableLine = GetComponent<platform::LineRenderer>();
    // The pose at the start counts as zero degrees, whatever the boom's real rotation is; the luff
    // limits are relative to it.
    currentPartFirstAngle = 0;
    if (platform::GameObject* load = physicHook.get()) {
        // Out of the crane's hierarchy the load swings on its rope instead of being carried
        // rigidly by the boom. It stays where it hangs.
        if (CarController* cars = CarController::Find())
            load->transform()->SetParent(cars->transform(), true);
        else
            load->transform()->SetParent(nullptr, true);
        if (auto* rope = load->GetComponent<platform::RopeJoint>()) {
            // A length of zero or less means none was set, so the rope takes the length it has
            // now. The result is kept as the base from which FollowHoist works out every later
            // length.
            if (rope->length <= 0) rope->length = rope->CurrentLength();
            ropeStartLength_ = rope->length;
        }
        if (auto* aids = GetComponent<ToolAids>(); aids && physicHookTool)
            aids->tool = physicHookTool;
    }
    WorkModeHold::Register(*this);
}

void CraneAutoController::OnDestroy() {
    // Removed only if Start registered them. The load below is destroyed in either case.
    if (listening_) {
        if (GUIController* gui = GUIController::Find()) {
            gui->RemoveEventListener(partFisrtEvent, this, &CraneAutoController::FirstChangeState);
            gui->RemoveEventListener(partSecondEvent, this,
                                     &CraneAutoController::SecondChangeState);
            gui->RemoveEventListener(partThirdEvent, this, &CraneAutoController::ThirdChangeState);
        }
        listening_ = false;
    }
    // The load left the crane's hierarchy on the first frame; it goes with the crane.
    if (platform::GameObject* load = physicHook.get()) platform::Destroy(load);
}

void CraneAutoController::FirstChangeState(float value) {
    // Stored only; the boom moves in Update and keeps moving until another event changes the
    // state.
    firstManipulatorState = Manipulator::StateFor(value);
}

void CraneAutoController::SecondChangeState(float value) {
    secondManipulatorState = Manipulator::StateFor(value);
}

void CraneAutoController::ThirdChangeState(float value) {
    thirdManipulatorState = Manipulator::StateFor(value);
}

void CraneAutoController::Update() {
    const float dt = platform::Time::deltaTime();
    const float turn = platform::AxisRegistry::Joystick().GetAxis("CraneAutoHorizontal");
    if (basePart) {
        // Any deflection turns the superstructure at the full rate.
        if (turn > 0)
            basePart->Rotate(platform::Vector3(0, 1, 0), TOWER_MOVE_SPEED * dt);
        else if (turn < 0)
            basePart->Rotate(platform::Vector3(0, -1, 0), TOWER_MOVE_SPEED * dt);
    }
    if (firstManipulatorState == ManipulatorState::Up)
        RotatePartFirst(1);
    else if (firstManipulatorState == ManipulatorState::Down)
        RotatePartFirst(-1);
    // Called every frame, also with a zero step, which MoveTelescope and MoveHook return from at
    // once.
    MoveTelescope(Manipulator::Step(secondManipulatorState, MOVE_SPEED, dt));
    MoveHook(Manipulator::Step(thirdManipulatorState, MOVE_SPEED, dt));
    // Runs after MoveHook so that the rope matches this frame's hook offset, and before the cable
    // is drawn.
    FollowHoist();
    UpdateCable();
}

void CraneAutoController::RotatePartFirst(float factor) {
    // At 20 degrees per second a 0.02 s frame gives 0.4 degrees. From 69.8 that would make 70.2,
    // past the limit of 70, so the boom stays at 69.8.
    float angle = PART_FIRST_ROTATE_SPEED * platform::Time::deltaTime() * factor;
    // Dropped whole rather than cut to the limit: the boom may stop up to a step short.
    if (currentPartFirstAngle + angle > PART_FIRST_MAX_ANGLE ||
        currentPartFirstAngle + angle < PART_FIRST_MIN_ANGLE)
        angle = 0;
    currentPartFirstAngle += angle;
    if (partFirst) partFirst->Rotate(platform::Vector3(0, 0, 1), angle);
}

void CraneAutoController::MoveTelescope(float step) {
    if (step == 0) return;
    // The offset is advanced even when the part is missing. Each section is clamped on its own:
    // extending 6 units from zero gives 5.5, 6 and 6. Retracting 5.5 units from there gives 0, 0.5
    // and 0.5, so the first section is home before the others.
    auto move = [step](platform::Transform* part, platform::Vector3& offset,
                       const platform::Vector3& start, float low, float high) {
        offset.x = Clamp(offset.x + step, low, high);
        if (part) part->SetLocalPosition(start + offset);
    };
    move(partSecond.get(), currentPartSecondOffset, startPartSecondLocation, PART_MIN_POSITION,
         PART2_MAX_POSITION);
    move(partThird.get(), currentPartThirdOffset, startPartThirdLocation, PART_MIN_POSITION,
         PART_MAX_POSITION);
    move(partFourth.get(), currentPartFourthOffset, startPartFourthLocation, PART_MIN_POSITION,
         PART_MAX_POSITION);
}

void CraneAutoController::MoveHook(float step) {
    if (step == 0) return;
    if (step < 0) {
        // Lowering stops near the regulator; raising is always allowed.
        const platform::Transform* limit = regulator.get();
        // World heights are compared, and the distance counts both above and below the regulator:
        // a hook at 2.2 with the regulator at 2.0 is not lowered. The test comes before the step,
        // so a hook 0.31 away may still take one step into the gap. Without a regulator only the
        // travel limits below apply.
        if (hook && limit && !(std::fabs(hook->position().y - limit->position().y) > kRegulatorGap))
            return;
    }
    // With the default limits of -10 and 0 the start position is the top of the travel, so the
    // hook can only go down from there and back.
    currentHookOffset.y = Clamp(currentHookOffset.y + step, HOOK_MIN_POSITION, HOOK_MAX_POSITION);
    if (hook) hook->SetLocalPosition(startHookLocation + currentHookOffset);
}

void CraneAutoController::FollowHoist() {
    platform::GameObject* load = physicHook.get();
    auto* rope = load ? load->GetComponent<platform::RopeJoint>() : nullptr;
    // The length is worked out afresh from the starting length and the total offset, so running
    // this every frame adds nothing up. A rope that started at 2 with the hook at -3 becomes 5
    // long; a result under kShortestRope is raised to it.
    if (!rope) return;
    // Lowering the hook pays the rope out by the same length; raising takes it in.
    rope->SetLength(std::max(kShortestRope, ropeStartLength_ - currentHookOffset.y));
}

void CraneAutoController::UpdateCable() {
    if (!hookBase) return;
    platform::GameObject* load = physicHook.get();
    // An inactive load counts as none, and the cable is then drawn to the hook instead.
    auto* rope =
        load && load->activeInHierarchy() ? load->GetComponent<platform::RopeJoint>() : nullptr;
    if (rope) {
        // The cable runs to where the load really hangs, not to where a rigid hook would be.
        Manipulator::UpdateCable(cableLine.get(), *hookBase, *load->transform());
        // Point 1 is the cable's lower end. It is set after the shared helper has run, so that the
        // rope's hang point stands rather than the load's own origin.
        if (platform::LineRenderer* line = cableLine.get())
            line->SetPosition(1, rope->WorldHangPoint());
        return;
    }
    // Reached when there is no active load with a rope joint; without a hook either, the line is
    // left as it was.
    if (hook) Manipulator::UpdateCable(cableLine.get(), *hookBase, *hook);
}

} // namespace Construction

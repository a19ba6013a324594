/*
 * Moves two hinged parts from two joystick axes, each by way of a stored angle that Step advances
 * and clamps. Start records the rest rotations, and Update multiplies them by the current angles,
 * so Start must have run before a joint moves. A joint that moved in the frame raises a flag, and
 * the sound rules receive it after both have been handled.
 */
#include "machines/bulldozer/BulldozerBladeControl.h"

#include "machines/common/HydraulicSoundRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(BulldozerBladeControl) {
    t.Field("liftFrame", &BulldozerBladeControl::liftFrame);
    t.Field("blade", &BulldozerBladeControl::blade);
    t.Field("liftAxisName", &BulldozerBladeControl::liftAxisName);
    t.Field("pitchAxisName", &BulldozerBladeControl::pitchAxisName);
    t.Field("liftMin", &BulldozerBladeControl::liftMin);
    t.Field("liftMax", &BulldozerBladeControl::liftMax);
    t.Field("liftSpeed", &BulldozerBladeControl::liftSpeed);
    t.Field("pitchMin", &BulldozerBladeControl::pitchMin);
    t.Field("pitchMax", &BulldozerBladeControl::pitchMax);
    t.Field("pitchSpeed", &BulldozerBladeControl::pitchSpeed);
    t.Field("hydraulicSound", &BulldozerBladeControl::hydraulicSound);
}

namespace {

// Applies to both directions and excludes 0.6 itself; past it the speed is constant and does not
// grow with the stick.
constexpr float kDeadZone = 0.6f;

/// Moves a joint angle by speed × dt towards the pushed side, stopping exactly at the limit.
bool Step(float stick, float& angle, float min, float max, float speed, float dt) {
    float next = angle;
    if (stick > kDeadZone)
        next = std::min(max, angle + speed * dt);
    else if (stick < -kDeadZone)
        next = std::max(min, angle - speed * dt);
    // Compared after clamping, so pushing on at a limit counts as standing still. At speed 12 and
    // 0.02 s a frame, a lift of 17.9 would reach 18.14, is cut to 18 and counts as moved; the
    // following frame does not.
    const bool moved = next != angle;
    angle = next;
    return moved;
}

} // namespace

void BulldozerBladeControl::Start() {
    if (liftFrame) liftStart_ = liftFrame->localRotation();
    if (blade) bladeStart_ = blade->localRotation();
}

void BulldozerBladeControl::Update() {
    const float dt = platform::Time::deltaTime();
    const platform::AxisRegistry& sticks = platform::AxisRegistry::Joystick();
    playHydraulicSound_ = false;
    // The null test comes first, so a missing frame leaves liftAngle unchanged.
    if (liftFrame &&
        Step(sticks.GetAxis(liftAxisName), liftAngle, liftMin, liftMax, liftSpeed, dt)) {
        // Lifting raises the blade in front: minus about the hinge's x axis.
        liftFrame->SetLocalRotation(liftStart_ * platform::Quaternion::Euler(-liftAngle, 0, 0));
        playHydraulicSound_ = true;
    }
    if (blade &&
        Step(sticks.GetAxis(pitchAxisName), pitchAngle, pitchMin, pitchMax, pitchSpeed, dt)) {
        // The angle enters with a plus sign here, in contrast to the lift, because a positive
        // pitch leans the blade forward. As a local rotation it adds to whatever the push frame
        // does if the blade is mounted on it.
        blade->SetLocalRotation(bladeStart_ * platform::Quaternion::Euler(pitchAngle, 0, 0));
        playHydraulicSound_ = true;
    }
    // Called whether or not a joint moved, so that the frame after the last movement can end the
    // noise.
    HydraulicSoundRules::ApplyEdge(hydraulicSound.get(), playHydraulicSound_,
                                   currentHydraulicStatus_);
}

} // namespace Construction

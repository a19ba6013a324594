/*
 * Each frame the machine either drives or works, decided by its speed along its heading. A driving
 * frame moves the belts and returns early; a working frame reads the joystick axes, swings the
 * tower, turns holeArm and scoop and slides smallArm. Start has to run first, because the limits
 * of the two turned joints are offsets from the values it stores. The joints share
 * playHydraulicSound: it is cleared at the start of a working frame, raised by whichever joint
 * moves, and compared with currentHydraulicStatus at the end to drive the noise.
 */
#include "machines/QuarryExcavatorController.h"

#include "machines/HydraulicSoundRules.h"
#include "machines/JointMotion.h"
#include "machines/TrackAnimation.h"
#include "machines/WorkModeHold.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "ui/GUIController.h"

#include <cmath>

namespace Construction {

namespace {

// The belts run along the texture's y axis, the offset shrinking forward.
constexpr TrackAnimation::Layout kQuarryExcavatorBelts{false, -1, -1};

} // namespace

// Members are registered under strings that are separate from the C++ identifiers, so renaming a
// member does not change its registered name; the string has to be edited as well.
GW_REFLECT(QuarryExcavatorController) {
    t.Field("holeArm", &QuarryExcavatorController::holeArm);
    t.Field("smallArm", &QuarryExcavatorController::smallArm);
    t.Field("scoop", &QuarryExcavatorController::scoop);
    t.Field("tower", &QuarryExcavatorController::tower);
    t.Field("leftTrack", &QuarryExcavatorController::leftTrack);
    t.Field("rightTrack", &QuarryExcavatorController::rightTrack);
    t.Field("armInputAxis", &QuarryExcavatorController::armInputAxis);
    t.Field("smallArmInputAxis", &QuarryExcavatorController::smallArmInputAxis);
    t.Field("scoopInputAxis", &QuarryExcavatorController::scoopInputAxis);
    t.Field("speedOfExcavator", &QuarryExcavatorController::speedOfExcavator);
    t.Field("angleSpeedOfArm", &QuarryExcavatorController::angleSpeedOfArm);
    t.Field("speedOfArmPos", &QuarryExcavatorController::speedOfArmPos);
    t.Field("speedOfScoop", &QuarryExcavatorController::speedOfScoop);
    t.Field("holeArmMaxAngle", &QuarryExcavatorController::holeArmMaxAngle);
    t.Field("holeArmMinAngle", &QuarryExcavatorController::holeArmMinAngle);
    t.Field("armMaxPos", &QuarryExcavatorController::armMaxPos);
    t.Field("armMinPos", &QuarryExcavatorController::armMinPos);
    t.Field("scoopMaxAngle", &QuarryExcavatorController::scoopMaxAngle);
    t.Field("scoopMinAngle", &QuarryExcavatorController::scoopMinAngle);
    t.Field("hydraulicSound", &QuarryExcavatorController::hydraulicSound);
    t.Field("initialHoleArmAngle", &QuarryExcavatorController::initialHoleArmAngle);
    t.Field("initialSmallArmPos", &QuarryExcavatorController::initialSmallArmPos);
    t.Field("initialScoopAngle", &QuarryExcavatorController::initialScoopAngle);
    t.Field("playHydraulicSound", &QuarryExcavatorController::playHydraulicSound);
    t.Field("currentHydraulicStatus", &QuarryExcavatorController::currentHydraulicStatus);
    t.Field("guiController", &QuarryExcavatorController::guiController);
    t.Method("ApllyTrackOffset", &QuarryExcavatorController::ApllyTrackOffset);
    t.Method("HydraulicSound", &QuarryExcavatorController::HydraulicSound);
}

// Missing joints are gathered into one message instead of one error each. The behaviour carries on
// without them, which is why each later use of a joint tests it for null.
void QuarryExcavatorController::Start() {
    std::string missing;
    if (!holeArm) missing += " holeArm";
    if (!smallArm) missing += " smallArm";
    if (!scoop) missing += " scoop";
    if (!tower) missing += " tower";
    if (!missing.empty())
        platform::Log::Error("QuarryExcavatorController on " + GetName() +
                             ": missing joints:" + missing + "; those joints stay still");

    // Taken once, before the arm moves: Update adds the arm's minimum and maximum to this value,
    // and reading it again each frame would make the limits travel with the arm.
    initialHoleArmAngle = holeArm ? holeArm->rotation().z : 0;
    initialSmallArmPos = smallArm ? smallArm->localPosition().y : 0;
    // The bucket's limits are fixed angles, whatever pose the bucket starts in.
    initialScoopAngle = -9;
    currentHydraulicStatus = false;
    WorkModeHold::Register(*this);
}

void QuarryExcavatorController::Update() {
    // Driving along the heading: the belts run and the equipment rests. The sound source is
    // stopped directly; the status stays as it was.
    platform::Rigidbody* body = Body();
    // A vehicle without a rigidbody gets a default velocity here, so the speed test below needs no
    // null check of its own.
    platform::Vector3 velocity = body ? body->velocity() : platform::Vector3();
    // The dot product keeps only the part of the velocity along the heading, so a velocity of (3,
    // 0, 4) with the heading (0, 0, 1) counts as 4. The absolute value makes reversing count as
    // driving too, while sliding sideways does not.
    if (std::fabs(platform::Vector3::Dot(velocity, transform()->forward())) > kDrivingSpeed) {
        ApllyTrackOffset();
        // The return below skips ApplyEdge, so a noise started by an earlier working frame has to
        // be stopped here or it would play on during the drive.
        if (platform::AudioSource* source = hydraulicSound.get()) source->Stop();
        return;
    }

    // Cleared before any joint is handled, because the joint code only ever raises the flag;
    // without this, one movement would mark all later frames as moving.
    playHydraulicSound = false;
    const auto& sticks = platform::AxisRegistry::Joystick();
    float dt = platform::Time::deltaTime();

    float swing = sticks.GetAxis("ExcavatorHorizontal");
    // The tower has no limits and can turn full circles. Its rate follows the stick: with
    // speedOfExcavator at 20, a half-pushed stick turns it 10 degrees in a second. The x and z
    // angles are written back as read, so only the yaw changes.
    if (swing != 0 && tower) {
        platform::Vector3 euler = tower->localEulerAngles();
        tower->SetLocalEulerAngles({euler.x, euler.y + swing * speedOfExcavator * dt, euler.z});
        playHydraulicSound = true;
    }

    float arm = sticks.GetAxis(armInputAxis);
    float slide = sticks.GetAxis(smallArmInputAxis);
    float bucket = sticks.GetAxis(scoopInputAxis);
    ApllyRotationTransform(arm, holeArm.get(), initialHoleArmAngle + holeArmMinAngle,
                           initialHoleArmAngle + holeArmMaxAngle, angleSpeedOfArm);
    // The slide limits are passed as they are, in contrast to the turned joints, whose limits are
    // shifted by a starting value.
    ApplyPositionTransform(slide, smallArm.get(), armMinPos, armMaxPos, speedOfArmPos);
    // With the starting value of -9, a scoopMinAngle of -30 puts the lower limit at -39 and a
    // scoopMaxAngle of 30 puts the upper one at 21.
    ApllyRotationTransform(bucket, scoop.get(), initialScoopAngle + scoopMinAngle,
                           initialScoopAngle + scoopMaxAngle, speedOfScoop);

    // Comes after all the joints, when the flag is final, and runs on idle working frames too,
    // since that is how a cleared flag gets through to end the noise.
    HydraulicSoundRules::ApplyEdge(hydraulicSound.get(), playHydraulicSound,
                                   currentHydraulicStatus);
}

// Leaves the turning and its limits to JointMotion::Turn and uses only the result. The flag is
// raised and never lowered here, so a joint at rest cannot cancel the movement of one handled
// before it.
void QuarryExcavatorController::ApllyRotationTransform(float axisValue, platform::Transform* joint,
                                                       float min, float max, float speed) {
    if (!joint) return;
    if (JointMotion::Turn(axisValue, *joint, min, max, speed, platform::Time::deltaTime()))
        playHydraulicSound = true;
}

// The sliding counterpart of ApllyRotationTransform: same null test, same shared flag, with
// JointMotion::Slide doing the movement.
void QuarryExcavatorController::ApplyPositionTransform(float axisValue, platform::Transform* joint,
                                                       float min, float max, float speed) {
    if (!joint) return;
    if (JointMotion::Slide(axisValue, *joint, min, max, speed, platform::Time::deltaTime()))
        playHydraulicSound = true;
}

void QuarryExcavatorController::ApllyTrackOffset() {
    TrackAnimation::Apply(leftTrack.get(), rightTrack.get(), kQuarryExcavatorBelts, Body(),
                          "ExcavatorMovingVertical", "ExcavatorMovingHorizontal");
}

// Switches the source directly and leaves playHydraulicSound and currentHydraulicStatus untouched,
// so a call from outside is not recorded in either.
void QuarryExcavatorController::HydraulicSound(bool enable) {
    HydraulicSoundRules::Switch(hydraulicSound.get(), enable);
}

// Looked up on each call and not cached, so the result follows the object's current components. It
// can be null, which Update allows for.
platform::Rigidbody* QuarryExcavatorController::Body() const {
    return GetComponent<platform::Rigidbody>();
}

} // namespace Construction

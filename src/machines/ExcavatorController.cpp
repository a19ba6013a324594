/*
 * Turns joystick input into tower and arm movement while the excavator stands, and runs the track
 * belts while it drives. Update picks one of the two each frame from the body's speed along its
 * heading. In the working branch the tower and the three arm joints share one flag,
 * playHydraulicSound, which is handed to the sound rules once all of them have had their turn.
 * Start has to run first, because it takes the reference values that the joint limits are built
 * on.
 */
#include "machines/ExcavatorController.h"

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

// The belts of the excavators run along the texture's y axis, the offset shrinking forward.
constexpr TrackAnimation::Layout kExcavatorBelts{false, -1, -1};

// A missing joint gives 0; its limits are then never used, as ApllyRotationTransform skips null
// joints.
float WorldRotationZ(const platform::Transform* joint) { return joint ? joint->rotation().z : 0; }

} // namespace

// The three initial angles and currentHydraulicStatus are registered too, but Start overwrites
// them, so a value set before then does not last.
GW_REFLECT(ExcavatorController) {
    t.Field("holeArm", &ExcavatorController::holeArm);
    t.Field("smallArm", &ExcavatorController::smallArm);
    t.Field("scoop", &ExcavatorController::scoop);
    t.Field("tower", &ExcavatorController::tower);
    t.Field("leftTrack", &ExcavatorController::leftTrack);
    t.Field("rightTrack", &ExcavatorController::rightTrack);
    t.Field("armInputAxis", &ExcavatorController::armInputAxis);
    t.Field("smallArmInputAxis", &ExcavatorController::smallArmInputAxis);
    t.Field("scoopInputAxis", &ExcavatorController::scoopInputAxis);
    t.Field("speedOfExcavator", &ExcavatorController::speedOfExcavator);
    t.Field("speedOfArm", &ExcavatorController::speedOfArm);
    t.Field("speedOfScoop", &ExcavatorController::speedOfScoop);
    t.Field("holeArmMaxAngle", &ExcavatorController::holeArmMaxAngle);
    t.Field("holeArmMinAngle", &ExcavatorController::holeArmMinAngle);
    t.Field("smallArmMaxAngle", &ExcavatorController::smallArmMaxAngle);
    t.Field("smallArmMinAngle", &ExcavatorController::smallArmMinAngle);
    t.Field("scoopMaxAngle", &ExcavatorController::scoopMaxAngle);
    t.Field("scoopMinAngle", &ExcavatorController::scoopMinAngle);
    t.Field("hydraulicSound", &ExcavatorController::hydraulicSound);
    t.Field("initialHoleArmAngle", &ExcavatorController::initialHoleArmAngle);
    t.Field("initialSmallArmAngle", &ExcavatorController::initialSmallArmAngle);
    t.Field("initialScoopAngle", &ExcavatorController::initialScoopAngle);
    t.Field("playHydraulicSound", &ExcavatorController::playHydraulicSound);
    t.Field("currentHydraulicStatus", &ExcavatorController::currentHydraulicStatus);
    t.Field("guiController", &ExcavatorController::guiController);
    t.Method("ApllyTrackOffset", &ExcavatorController::ApllyTrackOffset);
    t.Method("HydraulicSound", &ExcavatorController::HydraulicSound);
}

void ExcavatorController::Start() {
    // All gaps are gathered into one message, and the controller carries on with the joints it
    // has.
    std::string missing;
    if (!holeArm) missing += " holeArm";
    if (!smallArm) missing += " smallArm";
    if (!scoop) missing += " scoop";
    if (!tower) missing += " tower";
    if (!missing.empty())
        platform::Log::Error("ExcavatorController on " + GetName() + ": missing joints:" + missing +
                             "; those joints stay still");

    // The references are quaternion components, not angles: they shift the limits by less
    // than a degree. Templates set their limits with that in mind.
    initialHoleArmAngle = WorldRotationZ(holeArm.get());
    initialSmallArmAngle = WorldRotationZ(smallArm.get());
    initialScoopAngle = WorldRotationZ(scoop.get());
    currentHydraulicStatus = false;
    // Comes last, so the references and the sound status are already set when this controller is
    // registered.
    WorkModeHold::Register(*this);
}

void ExcavatorController::Update() {
    // Driving along the heading: the belts run and the equipment rests. The sound source is
    // stopped directly; the status stays as it was.
    platform::Rigidbody* body = Body();
    platform::Vector3 velocity = body ? body->velocity() : platform::Vector3();
    // The absolute value makes reversing count as driving too, while sliding at right angles to
    // the heading adds nothing.
    if (std::fabs(platform::Vector3::Dot(velocity, transform()->forward())) > kDrivingSpeed) {
        ApllyTrackOffset();
        if (platform::AudioSource* source = hydraulicSound.get()) source->Stop();
        return;
    }

    // Cleared once per working frame; the steps below only ever raise it, so a single moving part
    // is enough to ask for the sound.
    playHydraulicSound = false;
    const auto& sticks = platform::AxisRegistry::Joystick();
    float dt = platform::Time::deltaTime();

    float swing = sticks.GetAxis("ExcavatorHorizontal");
    if (swing != 0 && tower) {
        platform::Vector3 euler = tower->localEulerAngles();
        // The step scales with frame time: swing 0.5 at speed 40 over 0.02 s adds 0.4 to y. There
        // is no limit here, unlike the arm joints, so the tower can turn all the way round.
        tower->SetLocalEulerAngles({euler.x, euler.y + swing * speedOfExcavator * dt, euler.z});
        playHydraulicSound = true;
    }

    float arm = sticks.GetAxis(armInputAxis);
    float small = sticks.GetAxis(smallArmInputAxis);
    float bucket = sticks.GetAxis(scoopInputAxis);
    // Limits are the reference plus the set offsets: a reference of 0.5 with offsets -30 and 45
    // gives -29.5 to 45.5. They are worked out again on each working frame, so a changed offset
    // takes effect on the next one. Both arm joints share speedOfArm; the scoop has its own speed.
    ApllyRotationTransform(arm, holeArm.get(), initialHoleArmAngle + holeArmMinAngle,
                           initialHoleArmAngle + holeArmMaxAngle, speedOfArm);
    ApllyRotationTransform(small, smallArm.get(), initialSmallArmAngle + smallArmMinAngle,
                           initialSmallArmAngle + smallArmMaxAngle, speedOfArm);
    ApllyRotationTransform(bucket, scoop.get(), initialScoopAngle + scoopMinAngle,
                           initialScoopAngle + scoopMaxAngle, speedOfScoop);

    // Must follow the tower and all three joints, since only then is the flag final for this
    // frame.
    HydraulicSoundRules::ApplyEdge(hydraulicSound.get(), playHydraulicSound,
                                   currentHydraulicStatus);
}

// The sound follows the result of Turn and not the stick alone: the flag is raised only when Turn
// returns true, and is left as it was otherwise.
void ExcavatorController::ApllyRotationTransform(float axisValue, platform::Transform* joint,
                                                 float min, float max, float speed) {
    if (!joint) return;
    if (JointMotion::Turn(axisValue, *joint, min, max, speed, platform::Time::deltaTime()))
        playHydraulicSound = true;
}

void ExcavatorController::ApllyTrackOffset() {
    TrackAnimation::Apply(leftTrack.get(), rightTrack.get(), kExcavatorBelts, Body(),
                          "ExcavatorMovingVertical", "ExcavatorMovingHorizontal");
}

// Goes straight to the source and leaves both playHydraulicSound and currentHydraulicStatus
// untouched.
void ExcavatorController::HydraulicSound(bool enable) {
    HydraulicSoundRules::Switch(hydraulicSound.get(), enable);
}

// Looked up afresh on each call and null when the object has no Rigidbody, so check the result
// before use, as Update does.
platform::Rigidbody* ExcavatorController::Body() const {
    return GetComponent<platform::Rigidbody>();
}

} // namespace Construction

/*
 * Turns joystick input into movement of a tower and a digging part in two different ways. The
 * tower's angle is written directly each frame, while the digging part follows curRotation, a
 * stored target that the stick shifts and short tweens chase. Awake chooses that target from the
 * vehicle type, so it has to run before the first Update. Both movements raise playHydraulicSound,
 * which is cleared at the start of the frame and handed to the sound rules at its end.
 */
#include "machines/bucket_wheel/ExcavatorQuarryController.h"

#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/WorkModeHold.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/input/AxisRegistry.h"
#include "vehicles/Car.h"

namespace Construction {

GW_REFLECT(ExcavatorQuarryController) {
    t.Field("smallArm", &ExcavatorQuarryController::smallArm);
    t.Field("scoop", &ExcavatorQuarryController::scoop);
    t.Field("armInputAxis", &ExcavatorQuarryController::armInputAxis);
    t.Field("smallArmInputAxis", &ExcavatorQuarryController::smallArmInputAxis);
    t.Field("tower", &ExcavatorQuarryController::tower);
    t.Field("scoopControl", &ExcavatorQuarryController::scoopControl);
    t.Field("speedOfExcavator", &ExcavatorQuarryController::speedOfExcavator);
    t.Field("speedOfArm", &ExcavatorQuarryController::speedOfArm);
    t.Field("speedOfScoop", &ExcavatorQuarryController::speedOfScoop);
    t.Field("smallArmMaxDist", &ExcavatorQuarryController::smallArmMaxDist);
    t.Field("smallArmMinDist", &ExcavatorQuarryController::smallArmMinDist);
    t.Field("scoopMaxAngle", &ExcavatorQuarryController::scoopMaxAngle);
    t.Field("scoopMinAngle", &ExcavatorQuarryController::scoopMinAngle);
    t.Field("hydraulicSound", &ExcavatorQuarryController::hydraulicSound);
    t.Field("initialHoleArmAngle", &ExcavatorQuarryController::initialHoleArmAngle);
    t.Field("initialSmallArmAngle", &ExcavatorQuarryController::initialSmallArmAngle);
    t.Field("initialScoopAngle", &ExcavatorQuarryController::initialScoopAngle);
    t.Field("playHydraulicSound", &ExcavatorQuarryController::playHydraulicSound);
    t.Field("currentHydraulicStatus", &ExcavatorQuarryController::currentHydraulicStatus);
    t.Field("typeOfVehicle", &ExcavatorQuarryController::typeOfVehicle);
    t.Field("curRotation", &ExcavatorQuarryController::curRotation);
    t.Method("HydraulicSound", &ExcavatorQuarryController::HydraulicSound);
}

// Without a Car component the type is None, and the target starts at zero like that of any type
// other than ExcavatorQuarry.
void ExcavatorQuarryController::Awake() {
    Car* car = GetComponent<Car>();
    typeOfVehicle = car ? car->Type() : CarType::None;
    // The bucket wheel's rest pose: the part is turned there by the first tweens, whatever
    // pose it starts in.
    curRotation = typeOfVehicle == CarType::ExcavatorQuarry ? platform::Vector3(270, 270, 0)
                                                            : platform::Vector3(0, 0, 0);
}

// Only the two joints that Update moves are checked, and a missing one is reported without
// stopping the behaviour.
void ExcavatorQuarryController::Start() {
    std::string missing;
    if (!scoop) missing += " scoop";
    if (!tower) missing += " tower";
    if (!missing.empty())
        platform::Log::Error("ExcavatorQuarryController on " + GetName() +
                             ": missing joints:" + missing + "; those joints stay still");
    WorkModeHold::Register(*this);
}

void ExcavatorQuarryController::Update() {
    playHydraulicSound = false;
    const auto& sticks = platform::AxisRegistry::Joystick();
    float dt = platform::Time::deltaTime();

    float swing = sticks.GetAxis("ScoopRotateAction");
    if (swing != 0 && tower) {
        float yaw = tower->localEulerAngles().y;
        // Only the yaw is carried over; x and z are written as 0, so the tower stands upright in
        // its parent's frame from the first swing on. At speed 10, a full stick over a frame of
        // 0.02 s adds 0.2 degrees.
        tower->SetLocalEulerAngles({0, yaw + swing * speedOfExcavator * dt, 0});
        playHydraulicSound = true;
    }

    ApplyRotationTween(sticks.GetAxis(smallArmInputAxis), scoop.get(), scoopMinAngle, scoopMaxAngle,
                       speedOfScoop);

    HydraulicSoundRules::ApplyEdge(hydraulicSound.get(), playHydraulicSound,
                                   currentHydraulicStatus);
}

// The target is compared with the limits as a plain number, without wrapping at 360, so the limits
// have to be on the same scale as the target. A target of 270 lies between 240 and 300, but not
// between -120 and -60, although -90 is the same direction.
void ExcavatorQuarryController::ApplyRotationTween(float controlValue, platform::Transform* part,
                                                   float min, float max, float speed) {
    float direction = 0;
    // The limit is tested before the step, so the target can end up to one step past it. At 50
    // degrees a second and 0.02 s a frame, a target of -29.5 with the minimum at -30 moves to
    // -30.5; the next frame refuses to go lower, while the opposite stick still works.
    if (controlValue > 0 && min < curRotation.x) {
        direction = -1;
        playHydraulicSound = true;
    } else if (controlValue < 0 && curRotation.x < max) {
        direction = 1;
        playHydraulicSound = true;
    }
    curRotation.x += direction * speed * platform::Time::deltaTime();
    // A tween of 0.1 s spans five frames of 0.02 s, so the next one starts before it would have
    // ended.
    if (part) platform::Tween::LocalRotate(part, curRotation, kTweenDuration);
}

// Acts on the source alone; currentHydraulicStatus keeps the value ApplyEdge last saw.
void ExcavatorQuarryController::HydraulicSound(bool enable) {
    HydraulicSoundRules::Switch(hydraulicSound.get(), enable);
}

} // namespace Construction

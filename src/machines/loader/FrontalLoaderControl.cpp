/*
 * Turns a loader's arm and bucket from two independent joystick axes. Start records each part's
 * resting rotation; Update then converts each stick into a step in degrees and hands it to that
 * part's rotate method. Those methods combine the resting rotation, the running angle and the
 * limits into a new local pose, so Start has to come first.
 */
#include "machines/loader/FrontalLoaderControl.h"

#include "machines/common/LimitedTurn.h"
#include "materials/scoops/ScoopControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"

namespace Construction {

GW_REFLECT(FrontalLoaderControl) {
    t.Field("arm", &FrontalLoaderControl::arm);
    t.Field("scoop", &FrontalLoaderControl::scoop);
    t.Field("armAxisName", &FrontalLoaderControl::armAxisName);
    t.Field("scoopAxisName", &FrontalLoaderControl::scoopAxisName);
    t.Field("startArmRotate", &FrontalLoaderControl::startArmRotate);
    t.Field("currentArmAngle", &FrontalLoaderControl::currentArmAngle);
    t.Field("startScoopRotate", &FrontalLoaderControl::startScoopRotate);
    t.Field("currentScoopAngle", &FrontalLoaderControl::currentScoopAngle);
    t.Method<float>("RotateMainArm", &FrontalLoaderControl::RotateMainArm);
    t.Method<float>("RotateScoop", &FrontalLoaderControl::RotateScoop);
}

static_assert(FrontalLoaderControl::JOYSTICK_EPSILON == LimitedTurn::kStickEpsilon);

// The bucket is referenced through its ScoopControl, so its transform is looked up on each use;
// null means no bucket is set.
platform::Transform* FrontalLoaderControl::ScoopTransform() const {
    ScoopControl* bucket = scoop.get();
    return bucket ? bucket->transform() : nullptr;
}

void FrontalLoaderControl::Start() {
    if (!arm || !scoop)
        platform::Log::Error("FrontalLoaderControl on " + GetName() + ": " +
                             (arm ? "no bucket" : "no arm") + " set");
    // Each part is captured on its own, so a loader lacking one can still move the other.
    if (platform::Transform* part = arm.get()) startArmRotate = part->localRotation();
    if (platform::Transform* part = ScoopTransform()) startScoopRotate = part->localRotation();
}

void FrontalLoaderControl::Update() {
    const platform::AxisRegistry& sticks = platform::AxisRegistry::Joystick();
    float dt = platform::Time::deltaTime();
    // A stick inside the dead zone gives a zero step, which skips the turn. Both sticks are tested
    // every frame, so arm and bucket can move together.
    if (float step = LimitedTurn::StickStep(sticks.GetAxis(armAxisName), ARM_SPEED, dt))
        RotateMainArm(step);
    if (float step = LimitedTurn::StickStep(sticks.GetAxis(scoopAxisName), SCOOP_SPEED, dt))
        RotateScoop(step);
}

void FrontalLoaderControl::RotateMainArm(float incrementDegree) {
    platform::Quaternion pose = LimitedTurn::Turn(startArmRotate, currentArmAngle, incrementDegree,
                                                  ARM_ANGLE_MIN, ARM_ANGLE_MAX);
    if (platform::Transform* part = arm.get()) part->SetLocalRotation(pose);
}

void FrontalLoaderControl::RotateScoop(float incrementDegree) {
    // The pose starts from the resting rotation, not the present one, so rounding does not build
    // up in the part's rotation. The full sweep from -110 to 40 degrees is 150 degrees, or 7.5 s
    // at 20 per second.
    platform::Quaternion pose = LimitedTurn::Turn(
        startScoopRotate, currentScoopAngle, incrementDegree, SCOOP_ANGLE_MIN, SCOOP_ANGLE_MAX);
    if (platform::Transform* part = ScoopTransform()) part->SetLocalRotation(pose);
}

} // namespace Construction

/*
 * Turns an excavator's boom, second arm and bucket from three stick axes and leaves the rest of
 * the frame to ExcavatorFrame. Start captures the references that shift the angle limits, so it
 * has to run before the first Update. Update hands the frame a Parts bundle whose two bool members
 * refer to this object's own fields. A joint that turns sets playHydraulicSound through the
 * inherited operations, and the frame reads that same field at its end to settle the sound.
 */
#include "machines/excavator/ExcavatorController.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/JointMotion.h"
#include "machines/common/WorkModeHold.h"
#include "machines/excavator/ExcavatorFrame.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Construction {

namespace {

// Yields 0 for a missing joint, which leaves that joint's limits at their plain field values. The
// result is a quaternion component: a pure 90 degree turn about z gives about 0.707, not 90.
float WorldRotationZ(const platform::Transform* joint) { return joint ? joint->rotation().z : 0; }

} // namespace

// The strings are the names by which members are looked up, so the spelling "ApllyTrackOffset" has
// to stay as long as any data calls it.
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
    t.Method<bool>("HydraulicSound", &ExcavatorController::HydraulicSound);
}

// Missing joints are reported but do not stop the setup, because the later steps check for null
// themselves.
void ExcavatorController::Start() {
    ExcavatorFrame::ReportMissingJoints("ExcavatorController", GetName(), bool(holeArm),
                                        bool(smallArm), bool(scoop), bool(tower));

    // The references are quaternion components, not angles: they shift the limits by less
    // than a degree. Templates set their limits with that in mind.
    initialHoleArmAngle = WorldRotationZ(holeArm.get());
    initialSmallArmAngle = WorldRotationZ(smallArm.get());
    initialScoopAngle = WorldRotationZ(scoop.get());
    // Overwrites whatever value the reflected field held, so the remembered sound state starts as
    // off.
    currentHydraulicStatus = false;
    WorkModeHold::Register(*this);
}

void ExcavatorController::Update() {
    // The machine's own step of the shared frame: boom, second arm and bucket turn.
    ExcavatorFrame::Run(
        ExcavatorFrame::PartsOf(*this, Body()), [this](const platform::AxisRegistry& sticks) {
            // Run calls this lambda before it returns, and skips it entirely in a frame where the
            // machine drives, so no stick is read then.
            float arm = sticks.GetAxis(armInputAxis);
            float small = sticks.GetAxis(smallArmInputAxis);
            float bucket = sticks.GetAxis(scoopInputAxis);
            // With the default limits and a reference of 0.5, the boom may turn between -29.5 and
            // 80.5 degrees.
            ApllyRotationTransform(arm, holeArm.get(), initialHoleArmAngle + holeArmMinAngle,
                                   initialHoleArmAngle + holeArmMaxAngle, speedOfArm);
            ApllyRotationTransform(small, smallArm.get(), initialSmallArmAngle + smallArmMinAngle,
                                   initialSmallArmAngle + smallArmMaxAngle, speedOfArm);
            ApllyRotationTransform(bucket, scoop.get(), initialScoopAngle + scoopMinAngle,
                                   initialScoopAngle + scoopMaxAngle, speedOfScoop);
        });
}

} // namespace Construction

/*
 * Works a quarry excavator's equipment: the boom and bucket turn through the inherited
 * ApllyRotationTransform, while the second arm slides through this class's own
 * ApplyPositionTransform. Start fixes the references for the two turning joints and must run
 * before Update uses them. Both kinds of movement raise the same playHydraulicSound field, which
 * the shared frame clears before the joints move and reads once they are done, so the sound does
 * not depend on which joint moved.
 */
#include "machines/excavator/QuarryExcavatorController.h"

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

// Names are matched as text, so renaming a member here breaks data that refers to the old name.
// The speed and position names of the arm differ from those of the other excavator, so its data
// does not carry over unchanged.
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
    t.Method<bool>("HydraulicSound", &QuarryExcavatorController::HydraulicSound);
}

void QuarryExcavatorController::Start() {
    ExcavatorFrame::ReportMissingJoints("QuarryExcavatorController", GetName(), bool(holeArm),
                                        bool(smallArm), bool(scoop), bool(tower));

    // A missing boom gives a reference of 0, and the step for it later returns early anyway.
    initialHoleArmAngle = holeArm ? holeArm->rotation().z : 0;
    initialSmallArmPos = smallArm ? smallArm->localPosition().y : 0;
    // The bucket's limits are fixed angles, whatever pose the bucket starts in.
    initialScoopAngle = -9;
    // Resets the remembered sound state even if the reflected field was loaded as true.
    currentHydraulicStatus = false;
    WorkModeHold::Register(*this);
}

void QuarryExcavatorController::Update() {
    // The machine's own step of the shared frame: the boom and bucket turn, the second arm slides.
    ExcavatorFrame::Run(
        ExcavatorFrame::PartsOf(*this, Body()), [this](const platform::AxisRegistry& sticks) {
            // The axis names are read from the fields in every working frame, so changing one at
            // run time takes effect in the next such frame.
            float arm = sticks.GetAxis(armInputAxis);
            float slide = sticks.GetAxis(smallArmInputAxis);
            float bucket = sticks.GetAxis(scoopInputAxis);
            // A boom whose world z component is -0.25 at the start gets limits of -30.25 and 79.75
            // degrees with the default fields.
            ApllyRotationTransform(arm, holeArm.get(), initialHoleArmAngle + holeArmMinAngle,
                                   initialHoleArmAngle + holeArmMaxAngle, angleSpeedOfArm);
            // The limits go in without any reference added, unlike those of the boom and bucket.
            // The default stroke from -0.7 to 0.8 is 1.5 units, so at 1 unit per second it takes
            // 1.5 seconds.
            ApplyPositionTransform(slide, smallArm.get(), armMinPos, armMaxPos, speedOfArmPos);
            // With the defaults the range runs from -9 - 80 = -89 to -9 + 0 = -9 degrees.
            ApllyRotationTransform(bucket, scoop.get(), initialScoopAngle + scoopMinAngle,
                                   initialScoopAngle + scoopMaxAngle, speedOfScoop);
        });
}

// The sliding counterpart of ApllyRotationTransform, with speed in units instead of degrees. It
// can write the flag directly, without Self(), because it belongs to the controller itself.
void QuarryExcavatorController::ApplyPositionTransform(float axisValue, platform::Transform* joint,
                                                       float min, float max, float speed) {
    // Leaves the flag untouched, so a missing arm neither makes a sound nor silences the other
    // joints.
    if (!joint) return;
    // Passing the frame time makes the travel depend on elapsed seconds, not on the frame rate.
    // The flag is set only on a reported move.
    if (JointMotion::Slide(axisValue, *joint, min, max, speed, platform::Time::deltaTime()))
        playHydraulicSound = true;
}

} // namespace Construction

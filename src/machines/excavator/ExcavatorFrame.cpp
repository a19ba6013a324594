/*
 * Supplies the steps that ExcavatorFrame::Run strings together for both excavators. It keeps no
 * state of its own: the steps work on a Parts bundle, and although that is passed as const, its
 * bool references let them write into the controller. The sound step must come last, since it
 * reads the flag that the swing and the joints set before it.
 */
#include "machines/excavator/ExcavatorFrame.h"

#include "machines/common/HydraulicSoundRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Construction {

void ExcavatorFrame::RunBelts(platform::MeshRenderer* leftTrack, platform::MeshRenderer* rightTrack,
                              const platform::Rigidbody* body) {
    TrackAnimation::Apply(leftTrack, rightTrack, kBelts, body, "ExcavatorMovingVertical",
                          "ExcavatorMovingHorizontal");
}

void ExcavatorFrame::ReportMissingJoints(const std::string& controller,
                                         const std::string& objectName, bool hasHoleArm,
                                         bool hasSmallArm, bool hasScoop, bool hasTower) {
    std::string missing;
    if (!hasHoleArm) missing += " holeArm";
    if (!hasSmallArm) missing += " smallArm";
    if (!hasScoop) missing += " scoop";
    if (!hasTower) missing += " tower";
    // Each name brings its own leading space, so a missing scoop and tower read "missing joints:
    // scoop tower", in a single message.
    if (!missing.empty())
        platform::Log::Error(controller + " on " + objectName + ": missing joints:" + missing +
                             "; those joints stay still");
}

bool ExcavatorFrame::RestWhileDriving(const Parts& parts) {
    // Without a body the velocity is zero, so the test below fails and the equipment stays usable.
    platform::Vector3 velocity = parts.body ? parts.body->velocity() : platform::Vector3();
    // The projection ignores sideways sliding, and the absolute value makes reversing count as
    // driving too.
    if (std::fabs(platform::Vector3::Dot(velocity, parts.machine.forward())) > kDrivingSpeed) {
        RunBelts(parts.leftTrack, parts.rightTrack, parts.body);
        if (parts.hydraulicSound) parts.hydraulicSound->Stop();
        return true;
    }
    return false;
}

void ExcavatorFrame::SwingTower(const Parts& parts) {
    // Cleared before any joint moves; later steps may set it but must not clear it, or they would
    // hide this swing.
    parts.playHydraulicSound = false;
    float swing = Sticks().GetAxis("ExcavatorHorizontal");
    if (swing != 0 && parts.tower) {
        platform::Vector3 euler = parts.tower->localEulerAngles();
        // Half stick at 20 degrees per second over a 0.02 s frame turns the tower by 0.2 degrees.
        float step = swing * parts.speedOfExcavator * platform::Time::deltaTime();
        parts.tower->SetLocalEulerAngles({euler.x, euler.y + step, euler.z});
        parts.playHydraulicSound = true;
    }
}

void ExcavatorFrame::FinishSound(const Parts& parts) {
    HydraulicSoundRules::ApplyEdge(parts.hydraulicSound, parts.playHydraulicSound,
                                   parts.currentHydraulicStatus);
}

const platform::AxisRegistry& ExcavatorFrame::Sticks() {
    return platform::AxisRegistry::Joystick();
}

} // namespace Construction

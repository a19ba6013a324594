#pragma once

#include "base/PlatformFwd.h"
#include "machines/common/TrackAnimation.h"

#include <string>

namespace Construction {

/// The frame both excavators run, apart from how they move their boom, second arm and
/// bucket:
///
/// 1. while the machine rolls along its heading, the belts run, the hydraulic source is
///    stopped (the remembered status stays as it was) and nothing else happens;
/// 2. otherwise the "a joint moved" flag is cleared;
/// 3. the tower swings about its local y axis without limit while the swing stick is pushed;
/// 4. the machine moves its own joints (given the joystick axes);
/// 5. the hydraulic sound follows the edge rule.
class ExcavatorFrame {
public:
    /// What the shared steps read and write of one excavator.
    struct Parts {
        const platform::Transform& machine; ///< the machine's own transform (its heading)
        const platform::Rigidbody* body;    ///< the machine's body; none counts as standing
        platform::MeshRenderer* leftTrack;
        platform::MeshRenderer* rightTrack;
        platform::Transform* tower;
        platform::AudioSource* hydraulicSound;
        float speedOfExcavator;       ///< degrees per second per unit of the swing stick
        bool& playHydraulicSound;     ///< some joint moved in this frame
        bool& currentHydraulicStatus; ///< the hydraulic sound is on
    };

    /// The belts of the excavators run along the texture's y axis, the offset shrinking
    /// forward.
    static constexpr TrackAnimation::Layout kBelts{false, -1, -1};
    /// Velocity along the heading above which the machine counts as driving.
    static constexpr float kDrivingSpeed = 0.01f; ///< m/s

    /// The shared parts of an excavator controller, which names them all alike; `body` is
    /// the machine's body.
    template <class Controller>
    static Parts PartsOf(Controller& controller, const platform::Rigidbody* body) {
        return Parts{*controller.transform(),          body,
                     controller.leftTrack.get(),       controller.rightTrack.get(),
                     controller.tower.get(),           controller.hydraulicSound.get(),
                     controller.speedOfExcavator,      controller.playHydraulicSound,
                     controller.currentHydraulicStatus};
    }

    /// Runs one frame; `moveJoints(sticks)` is step 4, called with the joystick axes.
    template <class MoveJoints> static void Run(const Parts& parts, MoveJoints&& moveJoints) {
        if (RestWhileDriving(parts)) return;
        SwingTower(parts);
        moveJoints(Sticks());
        FinishSound(parts);
    }

    /// One frame of belt animation from the excavators' drive and turn axes.
    static void RunBelts(platform::MeshRenderer* leftTrack, platform::MeshRenderer* rightTrack,
                         const platform::Rigidbody* body);

    /// Logs, naming `controller` and the object, which of the four joints are missing.
    static void ReportMissingJoints(const std::string& controller, const std::string& objectName,
                                    bool hasHoleArm, bool hasSmallArm, bool hasScoop,
                                    bool hasTower);

private:
    /// Step 1; returns true when the machine drives and the frame ends here.
    static bool RestWhileDriving(const Parts& parts);
    /// Steps 2 and 3.
    static void SwingTower(const Parts& parts);
    /// Step 5.
    static void FinishSound(const Parts& parts);
    static const platform::AxisRegistry& Sticks();
};

} // namespace Construction

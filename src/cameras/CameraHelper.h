#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <string>

namespace Construction {

/// The pivot of a scripted camera flight. It plays one motion and reports its end: an authored
/// animation (a CameraAnimation on its object, started by the trigger "StartMission"), or,
/// computed here, a circle around its own position looking at it, or a static placement at one
/// offset for a number of seconds. A camera task copies the pivot's pose onto the main camera
/// while IsPlaying holds.
class CameraHelper : public platform::Behaviour {
    GW_OBJECT(CameraHelper, platform::Behaviour)
public:
    static constexpr const char* StartAnimationTriggerName = "StartMission";

    float distance = 10;      ///< world units: the circle's radius, the static horizontal offset
    float height = 10;        ///< world units above the centre
    float speedRadPerSec = 1; ///< radians per second round the circle
    int loopsCount = 1;       ///< full circles before the motion ends
    bool isStaticCamera = false;
    int timeToWin = 7; ///< seconds the static placement lasts

    std::function<void()> onFinishAnimation;
    bool isPlaying = false;
    bool isSimpleAnimation = false; ///< the running motion is the circle or the static placement
    float simpleAnimationAngle = 0; ///< radians round the circle
    platform::Vector3 centerPoint;  ///< the pivot's position when the motion started
    bool startTime = false;         ///< the static placement has been done

    bool IsPlaying() const { return isPlaying; }

    /// Starts the authored animation if the object has one, else the computed motion.
    void StartAnimation();
    void SetFinishAnimationFunc(std::function<void()> finish) {
        onFinishAnimation = std::move(finish);
    }
    void ClearFinishAnimationFunc() { onFinishAnimation = nullptr; }
    /// Ends the motion and reports it. Called by the authored animation at its end and, after
    /// timeToWin seconds, by the static placement.
    void OnAnimationFinish();

    void Update() override;

private:
    void InitSimpleAnimation();
    void Finish();
};

} // namespace Construction

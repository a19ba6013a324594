/*
 * Runs a camera pivot through one motion and reports its end through a callback. StartAnimation
 * hands over to a CameraAnimation on the same object when there is one; otherwise it records the
 * centre, and Update moves the pivot around it or places it once at a fixed offset. The endings
 * all meet in Finish.
 */
#include "cameras/CameraHelper.h"

#include "cameras/CameraAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace Construction {

GW_REFLECT(CameraHelper) {
    t.Field("distance", &CameraHelper::distance);
    t.Field("height", &CameraHelper::height);
    t.Field("speedRadPerSec", &CameraHelper::speedRadPerSec);
    t.Field("loopsCount", &CameraHelper::loopsCount);
    t.Field("isStaticCamera", &CameraHelper::isStaticCamera);
    t.Field("timeToWin", &CameraHelper::timeToWin);
    t.Method("StartAnimation", &CameraHelper::StartAnimation);
    t.Method("OnAnimationFinish", &CameraHelper::OnAnimationFinish);
}

void CameraHelper::StartAnimation() {
    if (auto* animation = gameObject()->GetComponent<CameraAnimation>()) {
        animation->SetTrigger(StartAnimationTriggerName);
        isPlaying = true;
        // Keeps Update's circle from moving the pivot while the authored flight poses it.
        isSimpleAnimation = false;
        return;
    }
    InitSimpleAnimation();
}

void CameraHelper::InitSimpleAnimation() {
    simpleAnimationAngle = 0;
    // Taken once before the motion, because Update moves this same transform and the centre would
    // otherwise drift with it.
    centerPoint = transform()->position();
    isPlaying = true;
    isSimpleAnimation = true;
}

void CameraHelper::OnAnimationFinish() { Finish(); }

void CameraHelper::Finish() {
    // Lowered before the callback, so a motion started from inside it stays marked as playing.
    isPlaying = false;
    // The callback may clear or replace itself; call a copy.
    if (auto finish = onFinishAnimation) finish();
}

void CameraHelper::Update() {
    platform::Transform* pivot = transform();
    if (isSimpleAnimation && isPlaying && !isStaticCamera) {
        simpleAnimationAngle += platform::Time::deltaTime() * speedRadPerSec;
        const float a = simpleAnimationAngle;
        // With distance and height 10, angle 0 puts the pivot at (0, 10, 10) from the centre and a
        // quarter turn at (10, 10, 0).
        pivot->SetPosition({centerPoint.x + std::sin(a) * distance, centerPoint.y + height,
                            centerPoint.z + std::cos(a) * distance});
        pivot->LookAt(centerPoint);
        // One loop ends on the first frame past 2 pi radians, about 6.28 s at 1 radian per second.
        if (a > static_cast<float>(loopsCount) * 6.2831855f) Finish();
    } else if (isStaticCamera && !startTime) {
        pivot->SetPosition(
            {centerPoint.x + distance, centerPoint.y + height, centerPoint.z + distance});
        // Latches the placement, so the delayed finish below is scheduled once and not again on
        // each frame.
        startTime = true;
        Invoke("OnAnimationFinish", static_cast<float>(timeToWin));
    }
}

} // namespace Construction

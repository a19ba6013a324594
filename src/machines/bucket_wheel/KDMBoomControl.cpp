/*
 * Runs two stick-driven joints and, while the wheel cuts, fills a conveyor load by time. Each
 * joint keeps its angle as a number that Step advances and clamps, and its rotation is rebuilt
 * from that angle and the start pose, so Start must come before the first Update. The joints are
 * handled first, then the sound, and the conveyor last, because that part returns early when
 * nothing is being cut.
 */
#include "machines/bucket_wheel/KDMBoomControl.h"

#include "machines/common/HydraulicSoundRules.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(KDMBoomControl) {
    t.Field("superstructure", &KDMBoomControl::superstructure);
    t.Field("boom", &KDMBoomControl::boom);
    t.Field("slewAxisName", &KDMBoomControl::slewAxisName);
    t.Field("boomAxisName", &KDMBoomControl::boomAxisName);
    t.Field("slewMin", &KDMBoomControl::slewMin);
    t.Field("slewMax", &KDMBoomControl::slewMax);
    t.Field("slewSpeed", &KDMBoomControl::slewSpeed);
    t.Field("boomMin", &KDMBoomControl::boomMin);
    t.Field("boomMax", &KDMBoomControl::boomMax);
    t.Field("boomSpeed", &KDMBoomControl::boomSpeed);
    t.Field("wheel", &KDMBoomControl::wheel);
    t.Field("conveyor", &KDMBoomControl::conveyor);
    t.Field("secondsPerUnit", &KDMBoomControl::secondsPerUnit);
    t.Field("hydraulicSound", &KDMBoomControl::hydraulicSound);
}

namespace {
// The comparisons are strict, so a stick at exactly 0.6 does nothing; beyond it the joint runs at
// full speed, however far the stick is pushed.
constexpr float kDeadZone = 0.6f;
}

// With the angle at 89.97, a maximum of 90, speed 4 and a frame of 0.02 s, the sum 90.05 is cut to
// 90. The next frame yields 90 again and returns false, so a joint held against its limit makes no
// noise.
bool KDMBoomControl::Step(float stick, float& angle, float min, float max, float speed, float dt) {
    float next = angle;
    if (stick > kDeadZone)
        next = std::min(max, angle + speed * dt);
    else if (stick < -kDeadZone)
        next = std::max(min, angle - speed * dt);
    const bool moved = next != angle;
    angle = next;
    return moved;
}

// Rebuilding from a fixed start pose keeps rounding errors from piling up, as they would if each
// frame turned the joint a little further.
void KDMBoomControl::Start() {
    if (superstructure) slewStart_ = superstructure->localRotation();
    if (boom) boomStart_ = boom->localRotation();
}

void KDMBoomControl::Update() {
    const float dt = platform::Time::deltaTime();
    const platform::AxisRegistry& sticks = platform::AxisRegistry::Joystick();
    playHydraulicSound_ = false;
    // The joint is tested before Step is called, so the angle of a missing joint does not advance.
    if (superstructure &&
        Step(sticks.GetAxis(slewAxisName), slewAngle, slewMin, slewMax, slewSpeed, dt)) {
        superstructure->SetLocalRotation(slewStart_ * platform::Quaternion::Euler(0, slewAngle, 0));
        playHydraulicSound_ = true;
    }
    if (boom && Step(sticks.GetAxis(boomAxisName), boomAngle, boomMin, boomMax, boomSpeed, dt)) {
        // Lifting turns the boom's far end up: minus about the hinge's x axis.
        boom->SetLocalRotation(boomStart_ * platform::Quaternion::Euler(-boomAngle, 0, 0));
        playHydraulicSound_ = true;
    }
    HydraulicSoundRules::ApplyEdge(hydraulicSound.get(), playHydraulicSound_,
                                   currentHydraulicStatus_);

    // The belt fills while the wheel cuts.
    const bool cutting = wheel && wheel->isScoopActive && wheel->underGround;
    // A secondsPerUnit of zero or less would keep the loop below from ending; written this way,
    // the test rejects NaN as well. Time already collected is kept when cutting pauses.
    if (!cutting || !conveyor || !(secondsPerUnit > 0)) return;
    cutTime_ += dt;
    // One long frame can yield several units: with 1.5 s a unit, 3.2 s collected gives two and
    // leaves 0.2 s for later.
    while (cutTime_ >= secondsPerUnit) {
        cutTime_ -= secondsPerUnit;
        Content* load = conveyor->CurrentContent();
        // A full load stays on the belt until the next unit arrives, and only then is a new, empty
        // one begun to take that unit.
        if (!load || load->IsFilled()) {
            conveyor->Init(ContentType::IronOre, 0);
            load = conveyor->CurrentContent();
        }
        if (load) load->Receive();
    }
}

} // namespace Construction

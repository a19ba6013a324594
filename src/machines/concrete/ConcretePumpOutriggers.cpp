/*
 * Moves the pump's legs between a stowed and a set pose. SetDeployed only picks the target; Update
 * walks a single progress value towards it, and Pose turns that value into beam angles and jack
 * positions. All legs share the one progress, so they move in step, and a command reversed halfway
 * carries on from the present pose.
 */
#include "machines/concrete/ConcretePumpOutriggers.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace Construction {

void OutriggerLeg::Reflect(platform::TypeBuilder<OutriggerLeg>& t) {
    t.Field("beam", &OutriggerLeg::beam);
    t.Field("jack", &OutriggerLeg::jack);
    t.Field("swingAngle", &OutriggerLeg::swingAngle);
}

GW_REFLECT(ConcretePumpOutriggers) {
    t.Field("legs", &ConcretePumpOutriggers::legs);
    t.Field("jackTravel", &ConcretePumpOutriggers::jackTravel);
    t.Field("moveTime", &ConcretePumpOutriggers::moveTime);
    t.Method("SetDeployed", &ConcretePumpOutriggers::SetDeployed);
}

void ConcretePumpOutriggers::Awake() {
    // The authored pose is the stowed one; every later pose is measured from it.
    rest_.clear();
    for (const OutriggerLeg& leg : legs) {
        // An entry is added even when a leg lacks a beam or jack, so that rest_ and legs keep the
        // same indices.
        Rest rest;
        if (platform::Transform* beam = leg.beam.get()) rest.beam = beam->localRotation();
        if (platform::Transform* jack = leg.jack.get()) rest.jack = jack->localPosition();
        rest_.push_back(rest);
    }
}

void ConcretePumpOutriggers::SetDeployed(bool deploy) { target_ = deploy ? 1.0f : 0.0f; }

void ConcretePumpOutriggers::Update() {
    if (progress_ == target_) return;
    // A moveTime of zero or less completes the whole move in one frame and avoids a division by
    // zero.
    const float step = moveTime > 0 ? platform::Time::deltaTime() / moveTime : 1.0f;
    // Cut to the target, so progress_ lands on it exactly. The equality test above can then end
    // the movement, and IsDeployed can see a full 1.
    progress_ = progress_ < target_ ? std::min(target_, progress_ + step)
                                    : std::max(target_, progress_ - step);
    Pose();
}

void ConcretePumpOutriggers::Pose() {
    // First half: the beams swing; second half: the jacks travel. Stowing runs it backwards.
    const float swing = std::clamp(progress_ * 2.0f, 0.0f, 1.0f);
    // At progress 0.25 the beams are half out and the jacks still up; at 0.75 the beams are fully
    // out and the jacks half down.
    const float lower = std::clamp(progress_ * 2.0f - 1.0f, 0.0f, 1.0f);
    for (size_t i = 0; i < legs.size() && i < rest_.size(); ++i) {
        // Each pose is built from the rest pose rather than added to the last one, so rounding
        // errors do not pile up over repeated moves.
        if (platform::Transform* beam = legs[i].beam.get())
            beam->SetLocalRotation(rest_[i].beam *
                                   platform::Quaternion::AngleAxis(legs[i].swingAngle * swing,
                                                                   platform::Vector3(0, 1, 0)));
        if (platform::Transform* jack = legs[i].jack.get())
            jack->SetLocalPosition(rest_[i].jack - platform::Vector3(0, jackTravel * lower, 0));
    }
}

} // namespace Construction

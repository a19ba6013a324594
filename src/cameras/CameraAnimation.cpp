/*
 * Plays back a keyed camera path on the object's own local transform. SetTrigger sorts the keys,
 * rewinds the clock and shows the first pose; Update then advances the clock, has Apply pose the
 * transform for that time, and reports to a CameraHelper once the last key is reached.
 */
#include "cameras/CameraAnimation.h"

#include "cameras/CameraHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(CameraAnimation) {
    t.Field("keys", &CameraAnimation::keys);
    t.Field("trigger", &CameraAnimation::trigger);
    t.Field("target", &CameraAnimation::target);
}

void CameraAnimation::SetTrigger(const std::string& name) {
    if (name != trigger) return;
    // Apply's search relies on ascending times; the stable sort keeps keys of equal time in their
    // authored order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    isPlaying = true;
    playTime = 0;
    Apply(0);
}

void CameraAnimation::Apply(float time) {
    if (keys.empty()) return;
    platform::Transform* self = transform();
    auto next =
        std::find_if(keys.begin(), keys.end(), [time](const auto& key) { return key.time > time; });
    // Outside the keyed range the nearest end pose is held, which also ensures that a key precedes
    // next below.
    if (next == keys.begin() || next == keys.end()) {
        const CameraAnimationKey& key = next == keys.end() ? keys.back() : keys.front();
        self->SetLocalPosition(key.localPosition);
        self->SetLocalRotation(key.localRotation);
        return;
    }
    const CameraAnimationKey& from = *(next - 1);
    const CameraAnimationKey& to = *next;
    // Never divides by zero, as from.time <= time < to.time. Keys at 2 s and 4 s give 0.5 at 3 s.
    float t = (time - from.time) / (to.time - from.time);
    self->SetLocalPosition(platform::Vector3::Lerp(from.localPosition, to.localPosition, t));
    self->SetLocalRotation(platform::Quaternion::Slerp(from.localRotation, to.localRotation, t));
}

void CameraAnimation::Update() {
    if (!isPlaying) return;
    playTime += platform::Time::deltaTime();
    Apply(playTime);
    if (keys.empty() || playTime >= keys.back().time) {
        // Cleared before the helper is told, so a restart made from its callback is not undone.
        isPlaying = false;
        CameraHelper* told = target ? target.get() : gameObject()->GetComponent<CameraHelper>();
        if (told) told->OnAnimationFinish();
    }
}

} // namespace Construction

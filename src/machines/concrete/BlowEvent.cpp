/*
 * Spawns a copy of a particle effect at this object's position each time the object is enabled,
 * after a short wait. OnEnable starts the Blow coroutine, which copies the template and leaves the
 * running copy in blowingEffects, where DisableEffects finds it.
 */
#include "machines/concrete/BlowEvent.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Construction {

GW_REFLECT(BlowEvent) {
    t.Field("blowingEffects", &BlowEvent::blowingEffects);
    t.Field("effectTemplate", &BlowEvent::effectTemplate);
    t.Method("DisableEffects", &BlowEvent::DisableEffects);
}

void BlowEvent::OnEnable() { StartCoroutine(Blow()); }

platform::Routine BlowEvent::Blow() {
    co_await platform::WaitForSeconds(kDelay);
    // Taken before blowingEffects is overwritten with the copy below, so this runs only while no
    // template is set.
    if (!effectTemplate) effectTemplate = blowingEffects;
    platform::ParticleSystem* effect = effectTemplate.get();
    if (!effect) co_return;
    platform::GameObject* copy = platform::Instantiate(
        *effect->gameObject(), transform()->position(), platform::Quaternion::identity());
    if (!copy) co_return;
    copy->SetActive(true);
    if (auto* spawned = copy->GetComponent<platform::ParticleSystem>()) {
        spawned->Play();
        blowingEffects = spawned;
        // The last particle may be born at the very end of the emission, so both times add up: a
        // duration of 2 and a lifetime of 1.5 remove the copy after 3.5 seconds. A looping effect
        // has no such end and stays.
        if (!spawned->loop) platform::Destroy(copy, spawned->duration + spawned->startLifetime);
    }
}

void BlowEvent::DisableEffects() {
    platform::ParticleSystem* effect = blowingEffects.get();
    if (!effect) return;
    effect->Stop(true);
    platform::Destroy(effect);
}

} // namespace Construction

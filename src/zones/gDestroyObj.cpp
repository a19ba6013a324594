#include "zones/gDestroyObj.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collision.h"
#include "zones/Destroyer.h"

namespace Construction {

GW_REFLECT(gDestroyObj) {
    t.Field("destroyEffects", &gDestroyObj::destroyEffects);
    t.Field("buildingGarbage", &gDestroyObj::buildingGarbage);
}

void gDestroyObj::OnCollisionEnter(const platform::Collision& collision) {
    platform::GameObject* other = collision.gameObject.get();
    if (!other || !other->GetComponent<Destroyer>()) return;
    gameObject()->SetActive(false);
    if (onDestroy) {
        auto action = onDestroy; // the handler may reassign the slot
        action();
    }
    if (platform::ParticleSystem* effect = destroyEffects.get()) {
        // Without a reported contact the effect plays where the object stood.
        const platform::Vector3 at =
            collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
        platform::GameObject* copy =
            platform::Instantiate(*effect->gameObject(), at, platform::Quaternion::identity());
        if (copy) {
            // The template may be kept switched off in the scene; the copy must show.
            copy->SetActive(true);
            destroyEffects = copy->GetComponent<platform::ParticleSystem>();
            if (destroyEffects) destroyEffects->Play();
        }
    }
    if (platform::GameObject* rubble = buildingGarbage.get()) rubble->SetActive(true);
}

} // namespace Construction

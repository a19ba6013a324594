#include "materials/scoops/KDMScoopTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(KDMScoopTrigger) {
    t.Field("deformer", &KDMScoopTrigger::deformer);
    t.Field("scoopControl", &KDMScoopTrigger::scoopControl);
}

namespace {
constexpr const char* kGroundTag = "Ground";
}

void KDMScoopTrigger::Awake() {
    deformer = GetComponent<Deformer>();
    scoopControl = GetComponentInParent<KDMScoopControl>();
    // The cutter starts idle: it cuts only once the running wheel is in the ground.
    if (deformer) deformer->SetEnabled(false);
    if (!deformer)
        platform::Log::Error(GetName() + ": KDMScoopTrigger needs a Deformer on its object");
    if (!scoopControl)
        platform::Log::Error(GetName() +
                             ": KDMScoopTrigger needs a KDMScoopControl on its object or above");
}

void KDMScoopTrigger::OnTriggerStay(platform::Collider& other) {
    if (!other.CompareTag(kGroundTag) || !scoopControl || !scoopControl->isScoopActive) return;
    scoopControl->underGround = true;
    if (deformer) deformer->SetEnabled(true);
}

void KDMScoopTrigger::OnTriggerExit(platform::Collider& other) {
    if (!other.CompareTag(kGroundTag)) return;
    // Also when the wheel was switched off in the ground: the cut stops with the contact.
    if (scoopControl) scoopControl->underGround = false;
    if (deformer) deformer->SetEnabled(false);
}

} // namespace Construction

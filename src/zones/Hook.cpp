#include "zones/Hook.h"

#include "materials/UnloadingContentZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(Hook) {}

void Hook::Awake() { contentStorage = GetComponent<VisualContentStorage>(); }

void Hook::OnTriggerEnter(platform::Collider& other) {
    VisualContentStorage* storage = contentStorage.get();
    if (!storage) return; // a hook without a storage can carry nothing
    platform::GameObject* object = other.gameObject();
    auto* caught = object->GetComponent<Content>();
    // An emptied stack keeps its object and collider; the hook finds nothing on it to take.
    if (caught && caught->canCatch && caught->HasUnitToGive() && !storage->CurrentContent()) {
        storage->Init(caught->Type(), 0);
        if (Content* held = storage->CurrentContent()) held->Receive();
        caught->Consume();
    }
    auto* zone = object->GetComponent<UnloadingContentZone>();
    if (zone && storage->CurrentContent()) {
        zone->ReceiveContent(storage->CurrentContent()->Type());
        storage->Clear();
    }
}

} // namespace Construction

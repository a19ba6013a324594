#include "materials/FreeContentReceiver.h"

#include "materials/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(FreeContentReceiver) {}

void FreeContentReceiver::OnTriggerEnter(platform::Collider& other) {
    Content* content = other.gameObject()->GetComponent<Content>();
    // An emptied heap keeps its object and collider; there is nothing in it to deliver.
    if (!content || !zone || !content->HasUnitToGive()) return;
    zone->ReceiveContent(content->Type());
    content->Consume();
}

} // namespace Construction

#include "materials/FreeContentReceiver.h"

#include "materials/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(FreeContentReceiver) {}

void FreeContentReceiver::OnTriggerEnter(platform::Collider& other) {
    Content* content = other.gameObject()->GetComponent<Content>();
    if (!content || !zone) return;
    zone->ReceiveContent(content->Type());
    content->Consume();
}

} // namespace Construction

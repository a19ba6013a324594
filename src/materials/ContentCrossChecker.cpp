/*
 * Calls back when a content object enters the volume, remembering the last one reported so that
 * its repeated enter events stay silent until it leaves.
 */
#include "materials/ContentCrossChecker.h"

#include "materials/Content.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(ContentCrossChecker) { t.Method("ClearListener", &ContentCrossChecker::ClearListener); }

void ContentCrossChecker::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    if (!object->GetComponent<Content>() || object == collisionGO.get()) return;
    collisionGO = object;
    if (onContentCollision) onContentCollision();
}

void ContentCrossChecker::OnTriggerExit(platform::Collider& other) {
    // Another object's exit must not forget the remembered one.
    if (other.gameObject() == collisionGO.get()) collisionGO.Reset();
}

} // namespace Construction

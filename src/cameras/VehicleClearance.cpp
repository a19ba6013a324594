#include "cameras/VehicleClearance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Construction {

float VehicleClearance::Distance(platform::Transform* vehicle, const platform::Vector3& pivot,
                                 const platform::Vector3& back, float distance) {
    if (!vehicle || !(distance > 0)) return distance;
    // How far the vehicle reaches at most: a ray from that far out towards the pivot starts
    // outside it, so its first hit on the vehicle is the outer face on the camera's side (a
    // ray starting inside a shape does not see that shape).
    float reach = 0;
    bool any = false;
    for (auto* collider : vehicle->gameObject()->GetComponentsInChildren<platform::Collider>()) {
        if (collider->isTrigger || !collider->isActiveAndEnabled()) continue;
        platform::Bounds box = collider->bounds();
        float far = (box.center - pivot).magnitude() + box.extents.magnitude();
        if (far > reach) reach = far;
        any = true;
    }
    if (!any || reach <= distance - Margin) return distance;
    float start = reach + Margin + 1.0f;
    platform::Vector3 origin = pivot + back * start;
    float clear = distance;
    for (const platform::RaycastHit& hit :
         platform::Physics::RaycastAll(origin, -back, start, platform::Physics::kAllLayers,
                                       platform::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || !hit.collider->transform()->IsChildOf(vehicle)) continue;
        // Hits come nearest first: the first of the vehicle's is its outer face.
        float outside = start - hit.distance + Margin;
        if (outside > clear) clear = outside;
        break;
    }
    return clear;
}

} // namespace Construction

/*
 * Copies the pose of a physics wheel to the model each frame in `LateUpdate`, adding the model's
 * offset and rest rotation; without a wheel the model stays where it is.
 */
#include "vehicles/extras/WheelVisual.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

namespace Construction {

GW_REFLECT(WheelVisual) {
    t.Field("wheel", &WheelVisual::wheel);
    t.Field("offset", &WheelVisual::offset);
    t.Field("modelEuler", &WheelVisual::modelEuler);
}

void WheelVisual::LateUpdate() {
    platform::WheelCollider* physicsWheel = wheel.get();
    if (!physicsWheel) return;
    platform::Vector3 position;
    platform::Quaternion rotation;
    physicsWheel->GetWorldPose(position, rotation);
    // The offset is turned by the collider's own transform, not by the wheel pose, whose spin
    // would swing the model round in a circle.
    platform::Quaternion body = physicsWheel->transform()->rotation();
    transform()->SetPositionAndRotation(position + body * offset,
                                        rotation * platform::Quaternion::Euler(modelEuler));
}

} // namespace Construction

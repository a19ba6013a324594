/*
 * Places a chase camera behind a vehicle, with lag in yaw and height and with distances scaled to
 * the vehicle's size. `SetTarget` stores the vehicle and measures it, `Init` jumps to the resting
 * view, and `LateUpdate` eases towards it. Both finish in `Place`, which works out the final
 * position and aim.
 */
#include "vehicles/physics/VehicleCamera.h"

#include "cameras/VehicleClearance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/mesh/MeshFilter.h"

#include <algorithm>
#include <optional>

namespace Construction {

GW_REFLECT(VehicleCamera) {
    t.Field("playerCar", &VehicleCamera::playerCar);
    t.Field("distance", &VehicleCamera::distance);
    t.Field("height", &VehicleCamera::height);
    t.Field("heightOffset", &VehicleCamera::heightOffset);
    t.Field("rotationDamping", &VehicleCamera::rotationDamping);
    t.Field("heightDamping", &VehicleCamera::heightDamping);
    t.Method("Init", &VehicleCamera::Init);
}

float VehicleCamera::SizeScale(const platform::Transform* vehicle) {
    if (!vehicle) return 1;
    std::optional<platform::Bounds> bounds = platform::WorldMeshBounds(*vehicle->gameObject());
    if (!bounds) return 1;
    float size = bounds->extents.magnitude();
    // A half diagonal of 9 m gives 1.5, so the default 8 m distance becomes 12 m; smaller vehicles
    // keep 1.
    return std::clamp(size / kReferenceSize, 1.0f, 10.0f);
}

// The size is measured only here, so later changes of shape do not alter the scale. The camera
// itself does not move until `Init` or `LateUpdate`.
void VehicleCamera::SetTarget(platform::Transform* target) {
    playerCar = target;
    sizeScale_ = SizeScale(target);
}

void VehicleCamera::Init() {
    if (!playerCar) return;
    currentYaw_ = playerCar->eulerAngles().y;
    currentHeight_ = playerCar->position().y + height * sizeScale_;
    Place(currentYaw_, currentHeight_);
}

void VehicleCamera::LateUpdate() {
    if (!playerCar) return;
    float dt = platform::Time::deltaTime();
    // Closes a share of the gap each frame, the short way round: at 3 per second and 0.02 s that
    // is 6 %, or 1.2 degrees of a 20 degree gap.
    currentYaw_ =
        platform::Mathf::LerpAngle(currentYaw_, playerCar->eulerAngles().y, rotationDamping * dt);
    currentHeight_ = platform::Mathf::Lerp(
        currentHeight_, playerCar->position().y + height * sizeScale_, heightDamping * dt);
    Place(currentYaw_, currentHeight_);
}

void VehicleCamera::Place(float yaw, float y) {
    // Only yaw is used, so a vehicle pitching or rolling on a slope does not swing the camera.
    platform::Vector3 behind =
        platform::Quaternion::Euler(0, yaw, 0) * platform::Vector3(0, 0, -distance * sizeScale_);
    platform::Vector3 position = playerCar->position() + behind;
    position.y = y;
    platform::Vector3 look =
        playerCar->position() + platform::Vector3::up() * heightOffset * sizeScale_;
    // The camera stays outside its own vehicle (a tipping body, a raised boom).
    platform::Vector3 away = position - look;
    float length = away.magnitude();
    // Guards the division below when the camera would sit on the look point.
    if (length > 1e-4f) {
        platform::Vector3 back = away / length;
        position = look + back * VehicleClearance::Distance(playerCar.get(), look, back, length);
    }
    transform()->SetPosition(position);
    transform()->LookAt(look);
}

} // namespace Construction

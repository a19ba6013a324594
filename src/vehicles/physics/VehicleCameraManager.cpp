#include "vehicles/physics/VehicleCameraManager.h"

#include "cameras/CameraMarkers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(VehicleCameraManager) {
    t.Field("carCamera", &VehicleCameraManager::carCamera);
    t.Field("orbitCamera", &VehicleCameraManager::orbitCamera);
    t.Field("defaultMode", &VehicleCameraManager::defaultMode);
    t.Field("orbitDistance", &VehicleCameraManager::orbitDistance);
    t.Method("ChangeCamera", &VehicleCameraManager::ChangeCamera);
    t.Method("ResetCamera", &VehicleCameraManager::ResetCamera);
}

void VehicleCameraManager::Awake() {
    if (!carCamera) carCamera = GetComponent<VehicleCamera>();
    if (!orbitCamera) orbitCamera = GetComponent<CameraOrbit>();
}

platform::Transform* VehicleCameraManager::Vehicle() const {
    return carCamera ? carCamera->playerCar.get() : nullptr;
}

void VehicleCameraManager::SetCameraMode(VehicleCameraMode mode) {
    platform::Transform* vehicle = Vehicle();
    cockpit_.Reset();
    if (mode == VehicleCameraMode::Cockpit) {
        auto* marker =
            vehicle ? vehicle->gameObject()->GetComponentInChildren<CockpitCamera>() : nullptr;
        if (marker)
            cockpit_ = marker->transform();
        else
            mode = VehicleCameraMode::Chase;
    }
    cameraMode = mode;
    if (carCamera) carCamera->SetEnabled(mode == VehicleCameraMode::Chase);
    if (orbitCamera) {
        orbitCamera->SetEnabled(mode == VehicleCameraMode::Orbit);
        if (mode == VehicleCameraMode::Orbit) {
            orbitCamera->target = vehicle;
            orbitCamera->distance = orbitDistance;
        }
    }
    if (mode == VehicleCameraMode::Chase && carCamera) carCamera->Init();
}

void VehicleCameraManager::ChangeCamera() {
    switch (cameraMode) {
    case VehicleCameraMode::Chase:
        SetCameraMode(VehicleCameraMode::Orbit);
        break;
    case VehicleCameraMode::Orbit:
        SetCameraMode(VehicleCameraMode::Cockpit);
        break;
    case VehicleCameraMode::Cockpit:
        SetCameraMode(VehicleCameraMode::Chase);
        break;
    }
}

void VehicleCameraManager::ResetCamera() { SetCameraMode(defaultMode); }

void VehicleCameraManager::LateUpdate() {
    if (cameraMode != VehicleCameraMode::Cockpit || !cockpit_) return;
    transform()->SetPositionAndRotation(cockpit_->position(), cockpit_->rotation());
}

} // namespace Construction

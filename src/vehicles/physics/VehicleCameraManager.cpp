/*
 * Keeps one of three views in charge of the camera. `SetCameraMode` is the single place where the
 * mode changes: it enables the chase or orbit component, or neither for the cockpit, whose pose
 * `LateUpdate` then copies each frame. During the chase view `LateUpdate` instead watches for
 * player input and passes control to the orbit view through `HandOverToOrbit`, which
 * `ShowWorkView` also uses.
 */
#include "vehicles/physics/VehicleCameraManager.h"

#include "cameras/CameraMarkers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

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
    // Cleared on every change, so a marker from an earlier vehicle or view is never followed.
    cockpit_.Reset();
    if (mode == VehicleCameraMode::Cockpit) {
        auto* marker =
            vehicle ? vehicle->gameObject()->GetComponentInChildren<CockpitCamera>() : nullptr;
        if (marker)
            cockpit_ = marker->transform();
        else
            mode = VehicleCameraMode::Chase;
    }
    // Stored after the fallback, so `cameraMode` names the view really shown, not the one asked
    // for.
    cameraMode = mode;
    if (carCamera) carCamera->SetEnabled(mode == VehicleCameraMode::Chase);
    if (orbitCamera) {
        orbitCamera->SetEnabled(mode == VehicleCameraMode::Orbit);
        if (mode == VehicleCameraMode::Orbit) {
            orbitCamera->target = vehicle;
            orbitCamera->distance = orbitDistance;
        }
    }
    // The chase camera does not follow while disabled, so its stored yaw and height may be old;
    // Init snaps them to the vehicle instead of letting the view drift in.
    if (mode == VehicleCameraMode::Chase && carCamera) carCamera->Init();
}

void VehicleCameraManager::ChangeCamera() {
    switch (cameraMode) {
    case VehicleCameraMode::Chase:
        SetCameraMode(VehicleCameraMode::Orbit);
        break;
    case VehicleCameraMode::Orbit:
        // Without a cockpit marker this lands on the chase view, so the cycle is just chase and
        // orbit.
        SetCameraMode(VehicleCameraMode::Cockpit);
        break;
    case VehicleCameraMode::Cockpit:
        SetCameraMode(VehicleCameraMode::Chase);
        break;
    }
}

void VehicleCameraManager::ResetCamera() { SetCameraMode(defaultMode); }

void VehicleCameraManager::HandOverToOrbit() {
    platform::Transform* vehicle = Vehicle();
    if (!orbitCamera || !vehicle) return;
    platform::Vector3 from = transform()->position();
    platform::Vector3 euler = transform()->eulerAngles();
    // Must come before the orbit values are written, since it sets the distance to
    // `orbitDistance`, which the measured one below has to replace.
    SetCameraMode(VehicleCameraMode::Orbit);
    CameraOrbit& orbit = *orbitCamera;
    orbit.x = euler.y;
    // Euler angles may come as 0 to 360, while the limits are signed: a pitch of 350 becomes -10
    // before clamping.
    orbit.y = CameraOrbit::ClampAngle(euler.x > 180 ? euler.x - 360 : euler.x, orbit.yMinLimit,
                                      orbit.yMaxLimit);
    // Distance is measured from the raised point above the vehicle, not from its origin, then kept
    // within the orbit view's own limits.
    platform::Vector3 pivot = vehicle->position() + platform::Vector3::up() * orbit.heightKoef;
    orbit.distance =
        platform::Mathf::Clamp((from - pivot).magnitude(), orbit.minDist, orbit.maxDist);
    // The drag that asked for the orbit view goes on turning it from its next frame.
    orbit.isFirstTap = false;
}

// Gives false and changes nothing outside the chase view, or when the orbit camera or the vehicle
// is missing.
bool VehicleCameraManager::ShowWorkView() {
    if (cameraMode != VehicleCameraMode::Chase || !orbitCamera || !Vehicle()) return false;
    HandOverToOrbit();
    // No drag asked for this view: the next press only arms dragging.
    orbitCamera->isFirstTap = true;
    return true;
}

void VehicleCameraManager::LateUpdate() {
    if (cameraMode == VehicleCameraMode::Chase && orbitCamera) {
        // Input is read only in this branch; once the mode is orbit, this method no longer polls
        // it.
        input_.Update(platform::Time::deltaTime(), false);
        platform::Vector2 turn = input_.axes();
        if (turn.x != 0 || turn.y != 0 || input_.zoom() != 0) HandOverToOrbit();
        return;
    }
    if (cameraMode != VehicleCameraMode::Cockpit || !cockpit_) return;
    transform()->SetPositionAndRotation(cockpit_->position(), cockpit_->rotation());
}

} // namespace Construction

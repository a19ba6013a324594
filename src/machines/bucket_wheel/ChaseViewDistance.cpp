/*
 * Swaps the framing of two camera views when the vehicle starts and puts the old values back when
 * it is destroyed. Both views are components of the one main camera, reached through CarController
 * whenever they are needed. Start saves each value before overwriting it, and applied_ tells
 * OnDestroy whether there is anything to restore.
 */
#include "machines/bucket_wheel/ChaseViewDistance.h"

#include "cameras/CameraOrbit.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "vehicles/CarController.h"
#include "vehicles/physics/VehicleCamera.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(ChaseViewDistance) {
    t.Field("distance", &ChaseViewDistance::distance);
    t.Field("height", &ChaseViewDistance::height);
    t.Field("heightOffset", &ChaseViewDistance::heightOffset);
    t.Field("orbitDistance", &ChaseViewDistance::orbitDistance);
    t.Field("orbitMaxDistance", &ChaseViewDistance::orbitMaxDistance);
    t.Field("orbitYaw", &ChaseViewDistance::orbitYaw);
}

namespace {

// Null when there is no car controller or it has no camera; ChaseView and WorkView pass that null
// on, so their callers need a single test.
platform::Camera* MainCamera() {
    CarController* cars = CarController::Find();
    return cars ? cars->mainCamera.get() : nullptr;
}

VehicleCamera* ChaseView() {
    platform::Camera* camera = MainCamera();
    return camera ? camera->GetComponent<VehicleCamera>() : nullptr;
}

CameraOrbit* WorkView() {
    platform::Camera* camera = MainCamera();
    return camera ? camera->GetComponent<CameraOrbit>() : nullptr;
}

} // namespace

void ChaseViewDistance::Start() {
    VehicleCamera* chase = ChaseView();
    // Leaving here keeps applied_ false, so OnDestroy will not write the zero-initialised saved
    // values into the views.
    if (!chase) return;
    savedDistance_ = chase->distance;
    savedHeight_ = chase->height;
    savedOffset_ = chase->heightOffset;
    chase->distance = distance;
    chase->height = height;
    chase->heightOffset = heightOffset;
    chase->UseDistancesAsGiven();
    chase->Init();
    if (CameraOrbit* orbit = WorkView()) {
        savedOrbitDistance_ = orbit->distance;
        savedOrbitMin_ = orbit->minDist;
        savedOrbitMax_ = orbit->maxDist;
        orbit->maxDist = orbitMaxDistance;
        // The minimum is only ever lowered, to keep the new distance within range: with
        // orbitDistance at 45, a minimum of 60 becomes 45 and one of 20 stays.
        orbit->minDist = std::min(orbit->minDist, orbitDistance);
        orbit->distance = orbitDistance;
        // The orbit took the vehicle's heading when the vehicle arrived; its start view (where
        // it eases back to) turns with it.
        orbit->x += orbitYaw;
        orbit->SaveStartPosition();
    }
    applied_ = true;
}

void ChaseViewDistance::OnDestroy() {
    if (!applied_) return;
    // The views are looked up afresh, since the camera may already be gone when the vehicle is
    // destroyed; a view that no longer exists is skipped.
    if (VehicleCamera* chase = ChaseView()) {
        chase->distance = savedDistance_;
        chase->height = savedHeight_;
        chase->heightOffset = savedOffset_;
    }
    if (CameraOrbit* orbit = WorkView()) {
        orbit->distance = savedOrbitDistance_;
        orbit->minDist = savedOrbitMin_;
        orbit->maxDist = savedOrbitMax_;
    }
}

} // namespace Construction

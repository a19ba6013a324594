/*
 * Exercises the vehicle camera manager by stepping a small world and checking both which view
 * component is enabled and where the camera ends up. The chase view, the orbit view and the
 * manager sit on one camera object, so they all move the same transform and the manager has to
 * keep the views from competing for it. Each test builds a fresh rig that starts in the orbit
 * view, requests a mode through the manager, then steps the world before reading the camera's
 * position. Input and axis registries are shared between tests, so the rig clears them first.
 */
#include "cameras/CameraMarkers.h"
#include "cameras/CameraOrbit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehicleCamera.h"
#include "vehicles/physics/VehicleCameraManager.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A main camera with the chase view, the orbit view and the manager, and a vehicle at
/// (0, 0, 50) heading +x, with a cockpit marker 1.5 m up.
struct CameraRig {
    // Declared first so that the world exists before the constructor body creates objects.
    TestWorld test;
    platform::Transform* vehicle = nullptr;
    platform::Transform* cockpit = nullptr;
    VehicleCamera* chase = nullptr;
    CameraOrbit* orbit = nullptr;
    VehicleCameraManager* manager = nullptr;

    CameraRig() {
        platform::Input::Reset();
        platform::AxisRegistry::Joystick().Clear();
        vehicle = platform::GameObject::Create("Truck")->transform();
        vehicle->SetPosition({0, 0, 50});
        vehicle->SetEulerAngles({0, 90, 0});
        auto* marker = platform::GameObject::Create("Cockpit", vehicle);
        // With the vehicle turned 90 degrees, local +z points along world +x, so the marker stands
        // at (0.5, 1.5, 50).
        marker->transform()->SetLocalPosition({0, 1.5f, 0.5f});
        marker->AddComponent<CockpitCamera>();
        cockpit = marker->transform();

        auto* camera = platform::GameObject::Create("Main Camera");
        chase = camera->AddComponent<VehicleCamera>();
        orbit = camera->AddComponent<CameraOrbit>();
        manager = camera->AddComponent<VehicleCameraManager>();
        // What a vehicle spawn does.
        chase->SetTarget(vehicle);
        chase->Init();
        orbit->Init(vehicle);
        // Comes last, once both views know the vehicle, because it makes one of them active.
        manager->ResetCamera();
    }
    Vector3 cameraPosition() const { return manager->transform()->position(); }
};

} // namespace

TEST(VehicleCameraManager, ResetShowsTheOrbitViewWithTheVehicleAndDistance) {
    CameraRig rig;
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Orbit);
    EXPECT_EQ(rig.orbit->target.get(), rig.vehicle);
    EXPECT_FLOAT_EQ(rig.orbit->distance, rig.manager->orbitDistance);
    EXPECT_TRUE(rig.orbit->enabled());
    EXPECT_FALSE(rig.chase->enabled());
    rig.test.Step();
    // Behind the vehicle (it heads +x), 12 m off, lifted by 2.
    EXPECT_LT((rig.cameraPosition() - Vector3(-12, 2, 50)).magnitude(), 0.01f);
}

TEST(VehicleCameraManager, CyclesChaseOrbitCockpitAndResetsToTheDefault) {
    CameraRig rig;
    rig.manager->ChangeCamera();
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Cockpit);
    EXPECT_FALSE(rig.orbit->enabled());
    EXPECT_FALSE(rig.chase->enabled());
    // Neither view component is enabled in cockpit mode, so matching the marker's pose shows that
    // the manager itself places the camera.
    rig.test.Step();
    EXPECT_LT((rig.cameraPosition() - rig.cockpit->position()).magnitude(), 1e-4f);
    EXPECT_LT(
        platform::Quaternion::Angle(rig.manager->transform()->rotation(), rig.cockpit->rotation()),
        0.01f);

    rig.manager->ChangeCamera();
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Chase);
    EXPECT_TRUE(rig.chase->enabled());
    EXPECT_FALSE(rig.orbit->enabled());
    rig.test.Step();
    // 8 m behind and 3 m up, looking at the vehicle.
    EXPECT_LT((rig.cameraPosition() - Vector3(-8, 3, 50)).magnitude(), 0.05f);
    Vector3 toVehicle = (rig.vehicle->position() - rig.cameraPosition()).normalized();
    // A level view would fail here: from 8 m back and 3 m up the vehicle lies about 21 degrees
    // below the horizon, a dot product of about 0.94. The camera must pitch down.
    EXPECT_GT(Vector3::Dot(rig.manager->transform()->forward(), toVehicle), 0.95f);

    rig.manager->ResetCamera();
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Orbit);
}

TEST(VehicleCameraManager, CockpitViewFallsBackToChaseWithoutAMarker) {
    CameraRig rig;
    // Removed at once, so the mode change on the next line already finds no marker.
    platform::DestroyImmediate(rig.cockpit->gameObject());
    rig.manager->SetCameraMode(VehicleCameraMode::Cockpit);
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Chase);
    EXPECT_TRUE(rig.chase->enabled());
}

TEST(VehicleCamera, ChaseViewTurnsAfterTheVehicleWithLag) {
    CameraRig rig;
    rig.manager->SetCameraMode(VehicleCameraMode::Chase);
    rig.test.Step();
    rig.vehicle->SetEulerAngles({0, 0, 0}); // now heading +z
    rig.test.Step();
    Vector3 early = rig.cameraPosition();
    // The camera starts at x = -8 and has to swing to x = 0, so this allows less than 1 m of that
    // way in the first frame.
    EXPECT_LT(early.x, -7) << "one frame later the view has barely turned";
    rig.test.Simulate(3);
    // Behind a vehicle at z = 50 that heads +z, 8 m back is z = 42.
    EXPECT_LT((rig.cameraPosition() - Vector3(0, 3, 42)).magnitude(), 0.3f);
}

// The chase view takes no input: the player's first drag hands over to the orbit view where
// the chase view stands, and the same drag goes on turning it.
TEST(VehicleCameraManager, ADragInTheChaseViewHandsOverToTheOrbitView) {
    CameraRig rig;
    platform::Input::Install(rig.test.world());
    rig.manager->defaultMode = VehicleCameraMode::Chase;
    rig.manager->ResetCamera();
    rig.test.Step(3);
    // The pointer is placed before the press, so that the press itself carries no drag.
    platform::Input::InjectMouseMove({500, 500});
    platform::Input::InjectMouseButton(0, true, {500, 500});
    rig.test.Step();
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Chase) << "a press alone turns nothing";
    Vector3 before = rig.cameraPosition();
    platform::Input::InjectMouseMove({520, 500});
    rig.test.Step();
    EXPECT_EQ(rig.manager->cameraMode, VehicleCameraMode::Orbit);
    EXPECT_TRUE(rig.orbit->enabled());
    EXPECT_FALSE(rig.chase->enabled());
    // The 20 pixels that trigger the handover do not turn the view; the angle is still the
    // vehicle's heading.
    EXPECT_NEAR(rig.orbit->x, 90, 1e-3f) << "the orbit starts behind the vehicle, as the chase";
    rig.test.Step();
    // No jump: only as far back as the orbit's nearest zoom (10 m from its pivot) asks.
    EXPECT_NEAR(rig.orbit->distance, rig.orbit->minDist, 1e-3f);
    EXPECT_LT((rig.cameraPosition() - before).magnitude(), 2.5f);
    platform::Input::InjectMouseMove({540, 500});
    rig.test.Step();
    // The next 20 pixels add 5 degrees, a quarter of a degree per pixel, without a new press.
    EXPECT_NEAR(rig.orbit->x, 95, 1e-3f);
    platform::Input::Reset();
}

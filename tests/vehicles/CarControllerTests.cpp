/*
 * Checks how the car controller brings a vehicle into a mission, changes its driving mode and
 * takes it away again. A test builds its own CarWorld, adds the colliders, cameras or templates it
 * needs, spawns at a plain transform and reads the outcome from the controller, the drive panel
 * and the camera components. Order matters inside a test: cameras and the mode are set before the
 * spawn that has to pick them up, and a template written by the test is followed by a fresh load
 * of the configuration.
 */
#include "CarWorld.h"

#include "cameras/CameraMarkers.h"
#include "cameras/CameraOrbit.h"
#include "materials/Content.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "vehicles/CarAddons.h"
#include "vehicles/controls/GeneralDriveControls.h"
#include "vehicles/physics/VehicleCamera.h"
#include "vehicles/physics/VehicleCameraManager.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::Vector3;
using testing_support::CarWorld;

namespace {

// The position is the middle of the box, so an untilted top lies at centre.y + size.y / 2: the
// deck at 4.75 with a height of 0.5 ends at 5. The tilt turns the box about the z axis.
platform::BoxCollider* StaticBox(const std::string& name, const Vector3& centre,
                                 const Vector3& size, float tiltDegrees = 0, bool trigger = false) {
    auto* object = platform::GameObject::Create(name);
    object->transform()->SetPosition(centre);
    object->transform()->SetEulerAngles({0, 0, tiltDegrees});
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// The yaw is in degrees about the vertical axis; the spawned vehicle is expected to take it over
// along with x.
platform::Transform* SpawnPoint(const Vector3& position, float yaw = 0) {
    auto* point = platform::GameObject::Create("Spawn")->transform();
    point->SetPosition(position);
    point->SetEulerAngles({0, yaw, 0});
    return point;
}

} // namespace

// The floor point comes to rest on the first solid surface below it, whatever lies further
// down (the floor point sits on the underside of the truck's own body box); trigger zones are
// no ground. Without a floor point, or with nothing below, the spawn point's height stays.
TEST(CarController, SpawnSetsTheFloorPointOntoTheFirstSurfaceBelow) {
    struct Case {
        const char* what;
        CarType type;
        bool slope, bridge, zone;
        float floorY; ///< expected height of the floor point (vehicle root without one)
    };
    // The slope is 2 thick and centred on the origin, so its top face lies 1 away along the face's
    // normal. Straight above the origin that face is met at 1 / cos 20°, about 1.064, and not at
    // 1.
    const float slopeTop = 1.0f / std::cos(20.0f * platform::Mathf::Deg2Rad);
    const Case cases[] = {
        {"ground 0.5 m thick at 0", CarType::Truck, false, false, false, 0.0f},
        {"slope tilted 20 degrees", CarType::Truck, true, false, false, slopeTop},
        {"bridge deck at 5 over the ground", CarType::Truck, false, true, false, 5.0f},
        {"trigger zone between floor and ground", CarType::Truck, false, false, true, 0.0f},
        {"no floor point", CarType::Bulldozer, false, true, false, 10.0f},
    };
    // Each case gets a new world, so colliders and vehicles of one case cannot catch the ray or
    // the result of the next.
    for (const Case& c : cases) {
        CarWorld world;
        // The slope takes the place of the ground; with both, the case would have two surfaces to
        // tell apart.
        if (c.slope)
            StaticBox("Slope", {0, 0, 0}, {40, 2, 40}, 20);
        else
            StaticBox("Ground", {0, -0.25f, 0}, {40, 0.5f, 40});
        // The deck lies between the spawn height of 10 and the ground at 0, so a result of 0 would
        // mean that the lower surface was taken. In the case without a floor point it must be
        // ignored and the root stays at 10.
        if (c.bridge) StaticBox("Deck", {0, 4.75f, 0}, {10, 0.5f, 10});
        // The zone fills y = 2 to 6 and is met before the ground on the way down. A search that
        // counted triggers would leave the truck at 6 instead of 0.
        if (c.zone) StaticBox("Zone", {0, 4, 0}, {6, 4, 6}, 0, true);
        Car* car = world.cars->SpawnCar(c.type, SpawnPoint({0, 10, 0}, 90));
        ASSERT_NE(car, nullptr) << c.what;
        platform::Transform* floor = car->FloorTransform();
        // A vehicle without a floor point is measured at its root, which is what the table's
        // expected height means for it.
        float y = floor ? floor->position().y : car->transform()->position().y;
        EXPECT_NEAR(y, c.floorY, 1e-3f) << c.what;
        // Only the height may change: x stays on the spawn point and the yaw of 90 degrees
        // survives, on the slope too.
        EXPECT_NEAR(car->transform()->position().x, 0, 1e-4f) << c.what;
        EXPECT_NEAR(car->transform()->eulerAngles().y, 90, 1e-3f) << c.what;
    }
    CarWorld nothingBelow;
    Car* car = nothingBelow.cars->SpawnCar(CarType::Truck, SpawnPoint({0, 10, 0}));
    ASSERT_NE(car, nullptr);
    // Here the root is compared and not the floor point, since nothing may have moved the vehicle
    // from the spawn height.
    EXPECT_NEAR(car->transform()->position().y, 10, 1e-5f);
}

// Covers everything one spawn has to connect: the parent, both camera views, the camera mode, the
// panel and the driving mode. The state before the spawn is chosen to differ from the expected
// state, so a step that is left out shows up.
TEST(CarController, SpawnBuildsTheVehicleUnderTheControllerWithCamerasPanelAndMode) {
    CarWorld world;
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    world.cars->mainCamera = cameraObject->AddComponent<platform::Camera>();
    auto* chase = cameraObject->AddComponent<VehicleCamera>();
    auto* orbit = cameraObject->AddComponent<CameraOrbit>();
    auto* manager = cameraObject->AddComponent<VehicleCameraManager>();
    manager->defaultMode = VehicleCameraMode::Chase;
    // Moved away from the default on purpose: the Chase expected after the spawn can then only
    // come from a reset of the manager.
    manager->SetCameraMode(VehicleCameraMode::Orbit);
    // The mode is left from an earlier mission: the new vehicle comes up in it, unblocked.
    world.cars->driveMode = DrivingMode::WorkMode;
    world.cars->blockDriveMode = true;

    Car* car = world.cars->SpawnCar(CarType::Truck, SpawnPoint({3, 0, 4}));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(world.cars->CurrentCar(), car);
    EXPECT_EQ(world.cars->CurrentCarType(), CarType::Truck);
    EXPECT_EQ(car->transform()->parent(), world.cars->transform());
    EXPECT_EQ(chase->playerCar.get(), car->transform());
    EXPECT_EQ(orbit->playerTransform.get(), car->transform());
    EXPECT_EQ(manager->cameraMode, VehicleCameraMode::Chase) << "camera manager reset";

    ASSERT_NE(world.driveGui->currentDriveGui.get(), nullptr);
    EXPECT_EQ(world.driveGui->currentDriveGui->transform()->parent(), world.driveGui->transform());
    auto screens = world.driveGui->PanelScreens();
    ASSERT_EQ(screens.size(), 2u);
    // Installing shows the drive screen first; the controller's mode then picks the work one.
    EXPECT_EQ(world.gui->lastActiveScreen.get(), screens[0]);
    // Index 0 is the panel's driving screen and 1 its work screen, so this shows that the mode
    // left on the controller reached the new panel.
    EXPECT_EQ(world.ShownScreen(), 1);
    // The general driving controls belong to drive mode and are hidden at work.
    EXPECT_FALSE(world.general->activeSelf());
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::WorkMode);
    EXPECT_FALSE(world.cars->BlockedDriveMode());
}

// At work the orbit view is handed the tool point the vehicle's template marks; driving, or on
// a vehicle that marks none, it has no tool and circles the vehicle.
TEST(CarController, WorkModeHandsTheOrbitViewTheVehiclesToolPoint) {
    CarWorld world;
    world.test.WriteContent("templates/cars/Bulldozer.json", R"({ "name": "Bulldozer",
      "components": [ { "type": "Car", "carType": "Bulldozer" } ],
      "children": [ { "name": "Blade", "children": [ { "name": "ToolPoint",
        "transform": { "position": [0, 0.2, 3] },
        "components": [ { "type": "WorkToolPoint" } ] } ] } ] })");
    // WriteContent has cleared the resource cache, so this load gives the controller a
    // configuration read after the bulldozer's template was written.
    world.cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
    auto* cameraObject = platform::GameObject::Create("Main Camera");
    world.cars->mainCamera = cameraObject->AddComponent<platform::Camera>();
    cameraObject->AddComponent<VehicleCamera>();
    auto* orbit = cameraObject->AddComponent<CameraOrbit>();
    auto* manager = cameraObject->AddComponent<VehicleCameraManager>();
    manager->defaultMode = VehicleCameraMode::Chase;

    Car* dozer = world.cars->SpawnCar(CarType::Bulldozer, SpawnPoint({0, 0, 0}));
    ASSERT_NE(dozer, nullptr);
    EXPECT_FALSE(orbit->workTool) << "spawned in drive mode";
    // To work: the tool point is handed over and the view changes from Chase to Orbit. The next
    // switch has to undo both.
    world.cars->SwitchDrivingMode();
    auto* marker = dozer->gameObject()->GetComponentInChildren<WorkToolPoint>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(orbit->workTool.get(), marker->transform());
    EXPECT_EQ(manager->cameraMode, VehicleCameraMode::Orbit) << "the chase view gives way";
    world.cars->SwitchDrivingMode();
    EXPECT_FALSE(orbit->workTool);
    EXPECT_EQ(manager->cameraMode, VehicleCameraMode::Chase) << "and comes back for driving";
    // The orbit view the player chose while driving stays after work.
    manager->SetCameraMode(VehicleCameraMode::Orbit);
    // To work and back again. The mode before work was Orbit this time, so Orbit must return and
    // not the manager's default, Chase.
    world.cars->SwitchDrivingMode();
    world.cars->SwitchDrivingMode();
    EXPECT_EQ(manager->cameraMode, VehicleCameraMode::Orbit);

    // A vehicle spawned straight into work mode that marks no tool.
    world.cars->SetDrivingMode(DrivingMode::WorkMode, false);
    // Releases the vehicle but not the mode, which the controller keeps for the next spawn. The
    // bulldozer's tool point must not linger in the orbit view either.
    world.cars->ClearCar();
    ASSERT_NE(world.cars->SpawnCar(CarType::Truck, SpawnPoint({0, 0, 0})), nullptr);
    EXPECT_FALSE(orbit->workTool);
}

// A type missing from the configuration must not disturb the running mission; the gap is
// logged for whoever maintains the configuration.
TEST(CarController, SpawnOfAnUnlistedTypeChangesNothingAndLogsTheGap) {
    CarWorld world;
    Car* truck = world.cars->SpawnCar(CarType::Truck, SpawnPoint({0, 0, 0}));
    // Work mode with the block set is the opposite of what a new vehicle starts with, so a spawn
    // that resets the state before it finds the gap is noticed below.
    world.cars->SetDrivingMode(DrivingMode::WorkMode, true);
    platform::GameObject* panel = world.driveGui->currentDriveGui.get();
    // The two counts catch leftovers that the pointers cannot show: an extra object under the
    // controller, or screens registered for a panel that is not the current one.
    int children = world.cars->transform()->childCount();
    int screens = static_cast<int>(world.gui->screens.size());

    EXPECT_EQ(world.cars->SpawnCar(CarType::Excavator, SpawnPoint({0, 0, 0})), nullptr);
    EXPECT_TRUE(world.test.Logged(platform::LogLevel::Error,
                                  "SpawnCar: the cars configuration lists no Excavator"));
    EXPECT_EQ(world.cars->CurrentCar(), truck);
    EXPECT_EQ(world.driveGui->currentDriveGui.get(), panel);
    EXPECT_EQ(world.ShownScreen(), 1);
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::WorkMode);
    EXPECT_TRUE(world.cars->BlockedDriveMode());
    EXPECT_EQ(world.cars->transform()->childCount(), children);
    EXPECT_EQ(static_cast<int>(world.gui->screens.size()), screens);
}

// The configuration holds two Truck entries. The lookup is compared by address, which tells them
// apart although their type is equal, and the spawned object's name confirms that the spawn went
// through the same entry.
TEST(CarController, TheFirstOfTwoEntriesOfOneTypeIsUsed) {
    CarWorld world;
    EXPECT_EQ(world.cars->FindCar(CarType::Truck), &world.cars->carsConfig->cars[0]);
    EXPECT_EQ(world.cars->FindCar(CarType::Excavator), nullptr);
    Car* car = world.cars->SpawnCar(CarType::Truck, SpawnPoint({0, 0, 0}));
    ASSERT_NE(car, nullptr);
    // Tests for a prefix: rfind with start 0 returns 0 only if the name begins with the text, so
    // whatever follows it does not matter.
    EXPECT_EQ(car->gameObject()->name.rfind("FirstTruck", 0), 0u) << car->gameObject()->name;
    EXPECT_EQ(world.driveGui->PanelScreens().size(), 2u);
}

// Two ways to change the mode: SwitchDrivingMode toggles and respects the block, while
// SetDrivingMode applies its mode regardless and sets the block from its second argument.
TEST(CarController, SwitchIsRefusedWhileBlockedAndSetAlwaysApplies) {
    CarWorld world;
    world.cars->SpawnCar(CarType::Truck, SpawnPoint({0, 0, 0}));
    std::vector<DrivingMode> reactions;
    // Notes each call of the vehicle's reaction. Registering gives Drive, setting Drive again
    // gives a second Drive, the refused switch and the lifted block give nothing, the allowed
    // switch gives Work and the last set gives Drive: four entries.
    world.cars->CurrentCar()->SetChangeModeFunc([&](DrivingMode m) { reactions.push_back(m); });

    world.cars->SetDrivingMode(DrivingMode::DriveMode, true);
    world.cars->SwitchDrivingMode();
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::DriveMode);
    EXPECT_EQ(world.ShownScreen(), 0);
    world.cars->BlockCurrentDriveMode(false);
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::DriveMode) << "the block alone";
    world.cars->SwitchDrivingMode();
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::WorkMode);
    EXPECT_EQ(world.ShownScreen(), 1);
    // Leaves work mode and blocks in one call; the reaction list below proves that the set reached
    // the vehicle.
    world.cars->SetDrivingMode(DrivingMode::DriveMode, true);
    EXPECT_TRUE(world.cars->BlockedDriveMode());
    // The first reaction is the mode the spawn set, told when the reaction was registered.
    EXPECT_EQ(reactions, (std::vector<DrivingMode>{DrivingMode::DriveMode, DrivingMode::DriveMode,
                                                   DrivingMode::WorkMode, DrivingMode::DriveMode}));
}

// No vehicle is spawned, so the call also has to work without one. The mode stays Drive: hiding
// the controls is not a change of mode.
TEST(CarController, HideDrivingModeOnlyHidesTheGeneralControls) {
    CarWorld world;
    world.cars->HideDrivingMode();
    EXPECT_FALSE(world.general->activeSelf());
    EXPECT_EQ(world.cars->CurrentCar(), nullptr);
    EXPECT_EQ(world.cars->CurrentCarType(), CarType::None);
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::DriveMode);
}

// The spawned vehicle takes the scene's on-screen handbrake, so that switching to work holds
// it still.
TEST(CarController, SpawnHandsTheSceneHandbrakeToTheVehiclePhysics) {
    CarWorld world;
    // The handbrake is handed to a VehiclePhysics component, so this test needs a template that
    // carries one, together with its Rigidbody.
    world.test.WriteContent("templates/cars/Roller.json", R"({ "name": "Roller",
      "components": [ { "type": "Car", "carType": "Roller" }, { "type": "Rigidbody" },
                      { "type": "VehiclePhysics" } ] })");
    world.test.WriteContent("config/rollers.json", R"({ "cars": [
      { "carType": "Roller", "carTemplate": "templates/cars/Roller.json",
        "carGuiTemplate": "templates/gui/panel_single.json" } ] })");
    world.cars->carsConfig = platform::Resources::Load<CarsConfig>("config/rollers.json");
    auto* controls = world.general->AddComponent<GeneralDriveControls>();
    controls->handbrakeControl =
        world.test.Make<VehicleOnScreenControl>("Handbrake", world.general->transform());
    controls->handbrakeControl->SimulatePress(); // left held by the previous vehicle's routine

    Car* car = world.cars->SpawnCar(CarType::Roller, SpawnPoint({0, 0, 0}));
    ASSERT_NE(car, nullptr);
    // It must be the very control of the scene and not a copy, or presses on the screen would not
    // reach the vehicle.
    EXPECT_EQ(car->GetComponent<VehiclePhysics>()->handbrakeControl.get(),
              controls->handbrakeControl.get());
    EXPECT_FALSE(controls->handbrakeControl->pressing) << "a new vehicle starts released";
}

// The add-on is set down where the vehicle was spawned and stays there; ClearCar removes
// everything that belonged to the vehicle, loose cargo included, which until then stays in
// the world wherever it fell.
TEST(CarController, AddOnAndLooseCargoStayUntilClearCarRemovesEverything) {
    CarWorld world;
    Car* car = world.cars->SpawnCar(CarType::CraneAuto, SpawnPoint({10, 0, 0}));
    ASSERT_NE(car, nullptr);
    // A plain pointer is enough while the ramp exists; the check after ClearCar uses a Ref
    // instead.
    platform::GameObject* ramp = world.cars->carAddon.get();
    ASSERT_NE(ramp, nullptr);
    EXPECT_NE(ramp->GetComponent<CarAddons>(), nullptr);
    EXPECT_EQ(ramp->transform()->parent(), world.cars->transform());
    // The crate starts as a child of the vehicle, 2 above it and so at x = 10. Handing it over as
    // loose cargo moves it under the controller without changing where it is in the world.
    auto* crate = world.test.Make<Content>("Crate", car->transform());
    crate->transform()->SetLocalPosition({0, 2, 0});
    world.cars->AddPhysicContent(crate);
    EXPECT_EQ(crate->transform()->parent(), world.cars->transform());
    ASSERT_EQ(world.cars->physicContents.size(), 1u);

    // Drives 20 away from the spawn point. The ramp must keep x = 10 and its place 5 ahead in z,
    // and the crate its x = 10; a child of the vehicle would have gone to 30.
    car->transform()->SetPosition({30, 0, 0});
    world.test.Step();
    EXPECT_NEAR(ramp->transform()->position().x, 10, 1e-4f);
    EXPECT_NEAR(ramp->transform()->position().z, 5, 1e-4f);
    EXPECT_NEAR(crate->transform()->position().x, 10, 1e-4f) << "cargo no longer rides along";

    // A Ref turns empty once its object is destroyed, which is how the checks below can tell. The
    // locals above are plain pointers and would keep their old value.
    platform::Ref<Car> vehicle = car;
    platform::Ref<platform::GameObject> panel = world.driveGui->currentDriveGui;
    platform::Ref<platform::GameObject> addon = ramp;
    platform::Ref<Content> cargo = crate;
    // Taken before the release, because the controller has no current panel to ask afterwards.
    // From then on these pointers are only compared, never followed.
    auto panelScreens = world.driveGui->PanelScreens();
    world.cars->ClearCar();
    // One frame passes before the references are checked, so the test does not demand that the
    // objects vanish within the call itself.
    world.test.Step();
    EXPECT_FALSE(vehicle);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(addon);
    EXPECT_FALSE(cargo);
    EXPECT_EQ(world.cars->CurrentCar(), nullptr);
    EXPECT_EQ(world.cars->carAddon.get(), nullptr);
    EXPECT_TRUE(world.cars->physicContents.empty());
    EXPECT_EQ(world.driveGui->currentDriveGui.get(), nullptr);
    for (const auto& entry : world.gui->screens)
        for (ScreenCarsControl* screen : panelScreens)
            EXPECT_NE(entry.unchecked(), screen) << "panel screens left the screen manager";
    world.cars->ClearCar(); // a second release finds nothing to do
}

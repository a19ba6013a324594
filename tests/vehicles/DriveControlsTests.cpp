#include "CarWorld.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/ShippedContent.h"
#include "vehicles/controls/ChangeDriveModeButton.h"
#include "vehicles/controls/DefaultGear.h"
#include "vehicles/controls/GeneralDriveControls.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::AxisRegistry;
using platform::Input;
using testing_support::CarWorld;

namespace {

/// The general drive controls built in code: hold buttons, a gear selector, a handbrake, and
/// a current vehicle with the vehicle physics on a kinematic (standing) body.
struct DriveRig {
    CarWorld world;
    GeneralDriveControls* controls = nullptr;
    DefaultGear* gear = nullptr;
    VehiclePhysics* physics = nullptr;

    DriveRig() {
        Input::Install(world.test.world());
        controls = world.general->AddComponent<GeneralDriveControls>();
        auto button = [&](const char* name) {
            return world.test.Make<platform::Button>(name, world.general->transform());
        };
        controls->steerLeftButton = button("Left");
        controls->steerRightButton = button("Right");
        controls->throttleButton = button("Gas");
        controls->brakeButton = button("Brake");
        auto* handbrake = button("Handbrake");
        controls->handbrakeControl =
            handbrake->gameObject()->AddComponent<VehicleOnScreenControl>();
        auto* selector = platform::GameObject::Create("Gear", world.general->transform());
        gear = selector->AddComponent<DefaultGear>();
        gear->gearD = platform::GameObject::Create("D", selector->transform());
        gear->gearR = platform::GameObject::Create("R", selector->transform());
        gear->gearDButton = gear->gearD->AddComponent<platform::Button>();
        gear->gearRButton = gear->gearR->AddComponent<platform::Button>();
        controls->gearSelector = gear;

        Car* car = world.test.Make<Car>("Truck", world.cars->transform());
        car->gameObject()->AddComponent<platform::Rigidbody>()->isKinematic = true;
        physics = car->gameObject()->AddComponent<VehiclePhysics>();
        world.cars->currentCar = car;
        world.test.Step();
    }
    ~DriveRig() { Input::Reset(); }

    static void Hold(platform::Selectable* control, bool down) {
        platform::PointerEventData data;
        data.pointerId = 1;
        if (down)
            control->OnPointerDown(data);
        else
            control->OnPointerUp(data, true);
    }
    static float Axis(const char* name) { return AxisRegistry::Virtual().GetAxis(name); }
};

} // namespace

// Buttons, keys and the gamepad all reach the axes the vehicle reads; buttons and keys steer
// over a third of a second instead of jumping to full lock.
TEST(DriveControls, ButtonsKeysAndGamepadBecomeTheDriveAxes) {
    DriveRig rig;
    DriveRig::Hold(rig.controls->throttleButton, true);
    Input::InjectKey("S", true);
    Input::InjectKey("D", true);
    rig.world.test.Step(5);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Throttle"), 1);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Brake"), 1);
    EXPECT_NEAR(DriveRig::Axis("Steering"), 0.3f, 0.07f) << "still turning in";
    rig.world.test.Step(15);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Steering"), 1);

    DriveRig::Hold(rig.controls->throttleButton, false);
    Input::InjectKey("S", false);
    Input::InjectKey("D", false);
    DriveRig::Hold(rig.controls->steerLeftButton, true);
    rig.world.test.Step(40);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Throttle"), 0);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Brake"), 0);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Steering"), -1);
    DriveRig::Hold(rig.controls->steerLeftButton, false);

    Input::InjectGamepadAxis("righttrigger", 0.6f);
    Input::InjectGamepadAxis("leftx", -0.5f);
    rig.world.test.Step();
    EXPECT_NEAR(DriveRig::Axis("Throttle"), Input::GetGamepadAxis("righttrigger"), 1e-5f);
    EXPECT_GT(DriveRig::Axis("Throttle"), 0.3f);
    EXPECT_NEAR(DriveRig::Axis("Steering"), Input::GetGamepadAxis("leftx"), 1e-5f);
    EXPECT_LT(DriveRig::Axis("Steering"), -0.2f);
}

// Hidden controls (work mode, a mission without a vehicle) must not keep driving.
TEST(DriveControls, HidingTheControlsReleasesEveryInput) {
    DriveRig rig;
    Input::InjectKey("W", true);
    Input::InjectKey("A", true);
    Input::InjectKey("Space", true);
    rig.world.test.Step(20);
    ASSERT_FLOAT_EQ(DriveRig::Axis("Throttle"), 1);
    ASSERT_TRUE(rig.controls->handbrakeControl->pressing);
    rig.world.cars->HideDrivingMode();
    rig.world.test.Step();
    EXPECT_FLOAT_EQ(DriveRig::Axis("Throttle"), 0);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Steering"), 0);
    EXPECT_FALSE(rig.controls->handbrakeControl->pressing);
}

// The player's handbrake works the on-screen control; a press made by the work-mode routine
// is not undone by controls nobody touches.
TEST(DriveControls, HandbrakeFollowsThePlayerWithoutUndoingTheRoutine) {
    DriveRig rig;
    rig.physics->handbrakeControl = rig.controls->handbrakeControl;
    auto* button = rig.controls->handbrakeControl->GetComponent<platform::Selectable>();
    DriveRig::Hold(button, true);
    rig.world.test.Step();
    EXPECT_TRUE(rig.controls->handbrakeControl->pressing);
    DriveRig::Hold(button, false);
    rig.world.test.Step();
    EXPECT_FALSE(rig.controls->handbrakeControl->pressing);

    rig.world.cars->currentCar->UpHandbreak();
    rig.world.test.Step(50);
    EXPECT_TRUE(rig.controls->handbrakeControl->pressing);
    rig.world.test.Step(60);
    EXPECT_FALSE(rig.controls->handbrakeControl->pressing);
}

// Tapping the gear selector holds the pedal the gearbox needs until it has changed: the
// standing vehicle engages reverse, the selector shows R, and the pedal is let go.
TEST(DriveControls, GearSelectorEngagesReverseAndForwardThroughTheGearbox) {
    DriveRig rig;
    ASSERT_EQ(rig.physics->direction, 1);
    EXPECT_TRUE(rig.gear->gearD->activeSelf());
    rig.gear->gearDButton->Press();
    rig.world.test.Step();
    EXPECT_FLOAT_EQ(DriveRig::Axis("Brake"), 1);
    rig.world.test.Simulate(0.5f);
    EXPECT_EQ(rig.physics->direction, -1);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Brake"), 0);
    EXPECT_FALSE(rig.controls->gearRequested);
    EXPECT_TRUE(rig.gear->gearR->activeSelf());
    EXPECT_FALSE(rig.gear->gearD->activeSelf());

    Input::InjectKey("X", true);
    rig.world.test.Step();
    Input::InjectKey("X", false);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Throttle"), 1);
    rig.world.test.Simulate(0.5f);
    EXPECT_EQ(rig.physics->direction, 1);
    EXPECT_FLOAT_EQ(DriveRig::Axis("Throttle"), 0);
    EXPECT_TRUE(rig.gear->gearD->activeSelf());

    // A pedal of the player's own cancels a request.
    rig.gear->gearDButton->Press();
    Input::InjectKey("W", true);
    rig.world.test.Simulate(0.5f);
    EXPECT_EQ(rig.physics->direction, 1);
    EXPECT_FALSE(rig.controls->gearRequested);
}

// The shipped drive GUI: everything it references is wired, its touch targets are large
// enough for a thumb, and the mode button shows only while a panel is installed.
TEST(DriveControls, ShippedDriveGuiTemplateIsWiredAndThumbSized) {
    CarWorld world;
    testing_support::UseShippedContent();
    std::string error;
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/gui/drive_gui.json", &error);
    ASSERT_NE(source, nullptr) << error;
    platform::GameObject* root = platform::Instantiate(*source);
    ASSERT_NE(root, nullptr);
    world.test.Step();
    EXPECT_TRUE(world.test.Errors().empty());
    auto* driveGui = root->GetComponent<DriveGui>();
    ASSERT_NE(driveGui, nullptr);
    ASSERT_TRUE(driveGui->generalGui);
    auto* controls = driveGui->generalGui->GetComponent<GeneralDriveControls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->steerLeftButton && controls->steerRightButton &&
                controls->throttleButton && controls->brakeButton && controls->gearSelector);
    EXPECT_NE(driveGui->HandbrakeControl(), nullptr);
    ASSERT_TRUE(driveGui->modeButton);
    EXPECT_NE(driveGui->modeButton->GetComponent<ChangeDriveModeButton>(), nullptr);
    EXPECT_FALSE(driveGui->modeButton->activeSelf());

    for (auto* button : root->GetComponentsInChildren<platform::Button>(true)) {
        auto* rect = button->GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr) << button->GetName();
        EXPECT_GE(rect->sizeDelta.x, 110) << button->GetName();
        EXPECT_GE(rect->sizeDelta.y, 110) << button->GetName();
    }

    auto* panel = platform::GameObject::Create("Panel");
    panel->AddComponent<ScreenCarsControl>()->useGeneralDriveControls = true;
    driveGui->AddDriveGui(panel);
    EXPECT_TRUE(driveGui->modeButton->activeSelf());
    EXPECT_TRUE(driveGui->generalGui->activeSelf());
    // Its key works the mode button like a tap.
    Input::Install(world.test.world());
    Input::InjectKey("Tab", true);
    world.test.Step();
    Input::InjectKey("Tab", false);
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::WorkMode);
    Input::Reset();
    driveGui->RemoveDriveGui();
    EXPECT_FALSE(driveGui->modeButton->activeSelf());
}

// The shipped truck, spawned from the shipped configuration into the shipped drive GUI,
// drives forward on the gas pedal and, after a tap on the gear selector, backs up on the
// brake pedal.
TEST(DriveControls, ShippedTruckDrivesForwardAndBacksUpFromThePanel) {
    CarWorld world;
    Input::Install(world.test.world());
    testing_support::UseShippedContent();
    auto* ground = platform::GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<platform::BoxCollider>()->size = {400, 1, 400};
    platform::GameObject* root =
        platform::Instantiate(*platform::Resources::LoadTemplate("templates/gui/drive_gui.json"));
    ASSERT_NE(root, nullptr);
    world.cars->driveGui = root->GetComponent<DriveGui>();
    world.cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
    auto* spawn = platform::GameObject::Create("Spawn")->transform();
    spawn->SetPosition({0, 1, 0});
    Car* truck = world.cars->SpawnCar(CarType::Truck, spawn);
    ASSERT_NE(truck, nullptr);
    world.cars->SetDrivingMode(DrivingMode::DriveMode, false);
    auto* controls = world.cars->driveGui->generalGui->GetComponent<GeneralDriveControls>();
    ASSERT_TRUE(controls && controls->throttleButton && controls->brakeButton);
    ASSERT_TRUE(world.cars->driveGui->generalGui->activeSelf());
    world.test.Simulate(2); // settles on its wheels
    float start = truck->transform()->position().z;

    DriveRig::Hold(controls->throttleButton, true);
    world.test.Simulate(3);
    DriveRig::Hold(controls->throttleButton, false);
    float forward = truck->transform()->position().z;
    EXPECT_GT(forward - start, 2.0f);

    controls->gearSelector->gearDButton->Press();
    world.test.Simulate(6); // brakes to a stop, then the gearbox engages reverse
    EXPECT_TRUE(controls->gearSelector->showsReverse());
    float stopped = truck->transform()->position().z;
    DriveRig::Hold(controls->brakeButton, true);
    world.test.Simulate(3);
    DriveRig::Hold(controls->brakeButton, false);
    EXPECT_LT(truck->transform()->position().z - stopped, -1.0f);
    Input::Reset();
}

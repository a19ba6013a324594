/*
 * These tests drive the panel screens, the lever and switch controls, the mode button and the gear
 * selector directly and check what they show or publish. Each test builds its own CarWorld, and
 * the screen table builds one per row, so no installed panel or listener carries over. In the
 * control tests a value enters through the Scrollbar, the control turns it into a state and
 * publishes it under its event tag, and a TagListener records it. Setup order matters there: the
 * Scrollbar is added before its control, which sets the starting value as it is added.
 */
#include "CarWorld.h"

#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"
#include "vehicles/controls/ChangeDriveModeButton.h"
#include "vehicles/controls/CheckerControl.h"
#include "vehicles/controls/DefaultGear.h"
#include "vehicles/controls/ManipulatorControl.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::CarWorld;

namespace {

/// Records the values of one GUI event tag, as a machine listening to it would.
struct TagListener {
    // Kept in order of arrival with repeats included, so a test can catch a value published twice
    // as well as a wrong one.
    std::vector<float> values;
    void OnValue(float value) { values.push_back(value); }
};

} // namespace

// Which panel screen a mode shows: the last screen of that mode, else the first screen; the
// general controls follow the chosen screen. Installing always starts on the drive screen.
TEST(DriveGui, ChoosesTheLastScreenOfTheModeOrElseTheFirst) {
    using Screens = std::vector<std::pair<std::string, bool>>;
    // One row: the panel's screens in order as (mode, uses the general controls), the mode asked
    // for, then the expected screen index and visibility of the general controls.
    struct Case {
        const char* what;
        Screens screens;
        DrivingMode mode;
        int shown;
        bool general;
    };
    // In the second row no screen has DriveMode, so the choice falls back to index 0, whose flag
    // is false, and the general controls are hidden. In the first row both screens match, so the
    // last one, index 1, wins and its true flag shows them.
    const Case cases[] = {
        {"two work screens, work",
         {{"WorkMode", false}, {"WorkMode", true}},
         DrivingMode::WorkMode,
         1,
         true},
        {"two work screens, drive",
         {{"WorkMode", false}, {"WorkMode", true}},
         DrivingMode::DriveMode,
         0,
         false},
        {"single screen, work", {{"DriveMode", true}}, DrivingMode::WorkMode, 0, true},
        {"single screen, drive", {{"DriveMode", true}}, DrivingMode::DriveMode, 0, true},
        {"drive and work, work",
         {{"DriveMode", true}, {"WorkMode", false}},
         DrivingMode::WorkMode,
         1,
         false},
        {"work then drive, install",
         {{"WorkMode", false}, {"DriveMode", true}},
         DrivingMode::DriveMode,
         1,
         true},
    };
    for (const Case& c : cases) {
        CarWorld world;
        world.WritePanel("templates/gui/case.json", c.screens);
        world.driveGui->AddDriveGui(
            platform::Instantiate(*platform::Resources::LoadTemplate("templates/gui/case.json")));
        world.driveGui->SetGuiMode(c.mode);
        EXPECT_EQ(world.ShownScreen(), c.shown) << c.what;
        EXPECT_EQ(world.general->activeSelf(), c.general) << c.what;
        auto screens = world.driveGui->PanelScreens();
        // WritePanel gives each screen exactly one canvas, so canvases[0] exists for each of them.
        for (size_t i = 0; i < screens.size(); ++i)
            EXPECT_EQ(screens[i]->canvases[0]->activeSelf(), static_cast<int>(i) == c.shown)
                << c.what << ": only the shown screen's canvas is on";
    }
}

TEST(DriveGui, WithoutAPanelNothingIsShownAndTheGeneralControlsStay) {
    CarWorld world;
    // Hidden beforehand so that a call which wrongly turned the general controls on would be
    // noticed; with no panel installed, both calls below must leave them as they are.
    world.general->SetActive(false);
    world.driveGui->SetGuiMode(DrivingMode::DriveMode);
    world.driveGui->RemoveDriveGui();
    EXPECT_FALSE(world.general->activeSelf());
    EXPECT_EQ(world.gui->activeScreen.get(), nullptr);
}

// Levers publish their raw value; the tag's listeners map it with the same dead band. Lifting
// the finger reports the centre once, and only when the lever had moved.
TEST(ManipulatorControl, PublishesValuesMapsTheDeadBandAndReturnsToTheCentre) {
    CarWorld world;
    TagListener boom;
    world.gui->AddEventListener("Boom", &boom, &TagListener::OnValue);
    auto* object = platform::GameObject::Create("Lever");
    auto* scrollbar = object->AddComponent<platform::Scrollbar>();
    auto* lever = object->AddComponent<ManipulatorControl>();
    // Assigned after the lever has come up, so the starting move to the centre is not expected
    // among the recorded values.
    lever->eventTag = "Boom";
    EXPECT_FLOAT_EQ(scrollbar->value, 0.5f) << "comes up centred";
    std::vector<ManipulatorState> states;
    lever->SetChangeStateCallback([&](ManipulatorState s) { states.push_back(s); });

    lever->OnPointerUp();
    EXPECT_TRUE(boom.values.empty()) << "a lever at rest reports nothing on release";
    // Both edges of the dead band belong to Zero: 0.4 and 0.6 still rest, while 0.39 is already
    // Down and 0.61 Up.
    const std::pair<float, ManipulatorState> table[] = {{0.39f, ManipulatorState::Down},
                                                        {0.4f, ManipulatorState::Zero},
                                                        {0.6f, ManipulatorState::Zero},
                                                        {0.61f, ManipulatorState::Up}};
    for (auto [value, state] : table) {
        scrollbar->SetValue(value);
        EXPECT_EQ(lever->state, state) << value;
        EXPECT_EQ(ManipulatorControl::StateFor(value), state) << value;
        ASSERT_FALSE(boom.values.empty());
        EXPECT_FLOAT_EQ(boom.values.back(), value);
    }
    // Goes through the scrollbar this time, which shows that the lever hears the release without
    // any binding in a scene.
    scrollbar->NotifyPointerUp();
    EXPECT_FLOAT_EQ(boom.values.back(), 0.5f);
    EXPECT_EQ(lever->state, ManipulatorState::Zero);
    // Four table values plus the centre on release make five.
    EXPECT_EQ(boom.values.size(), 5u);
    // The callback runs per published value, not per change of state: Down, Zero, Zero, Up, Zero
    // counts five although Zero comes twice in a row.
    EXPECT_EQ(states.size(), 5u);
}

// Switches publish 1 while on and 0 when off; 0.5 is off, and lifting the finger turns the
// switch off at once.
TEST(CheckerControl, PublishesOnAndOffAndTurnsOffOnRelease) {
    CarWorld world;
    TagListener pour;
    world.gui->AddEventListener("Pour", &pour, &TagListener::OnValue);
    auto* object = platform::GameObject::Create("Switch");
    auto* scrollbar = object->AddComponent<platform::Scrollbar>();
    // Starts above the switching point, so reading 0 afterwards proves that adding the control
    // reset it.
    scrollbar->value = 0.7f;
    auto* checker = object->AddComponent<CheckerControl>();
    checker->eventTag = "Pour";
    EXPECT_FLOAT_EQ(scrollbar->value, 0.0f) << "comes up off";
    scrollbar->SetValue(0.5f);
    EXPECT_EQ(checker->state, CheckerState::None);
    scrollbar->SetValue(0.51f);
    EXPECT_EQ(checker->state, CheckerState::Check);
    scrollbar->NotifyPointerUp();
    EXPECT_EQ(checker->state, CheckerState::None);
    // The leading 0 comes from moving to 0.5: the state stays None, yet the new value is still
    // published as off. Then 0.51 gives 1 and the release gives 0.
    EXPECT_EQ(pour.values, (std::vector<float>{0, 1, 0}));
    checker->OnPointerUp();
    EXPECT_EQ(pour.values.size(), 3u) << "already off: nothing more";
}

// A panel may bind the control's notifications itself; each change is still published once.
TEST(ManipulatorControl, SceneBoundNotificationsAreNotDoubled) {
    CarWorld world;
    TagListener arm;
    world.gui->AddEventListener("Arm", &arm, &TagListener::OnValue);
    // Binds both notifications to the control's own methods, on top of the listening it does by
    // itself. Doubled handling would show up as extra entries in the recorded list.
    world.test.WriteContent("templates/gui/lever.json", R"({ "name": "Lever", "id": "lever",
      "components": [
        { "type": "Scrollbar",
          "onValueChanged": [ { "target": "#lever", "component": "ManipulatorControl",
                                "method": "OnChangeValue" } ],
          "onPointerUp": [ { "target": "#lever", "component": "ManipulatorControl",
                             "method": "OnPointerUp" } ] },
        { "type": "ManipulatorControl", "eventTag": "Arm" } ] })");
    auto* object =
        platform::Instantiate(*platform::Resources::LoadTemplate("templates/gui/lever.json"));
    auto* scrollbar = object->GetComponent<platform::Scrollbar>();
    scrollbar->SetValue(0.9f);
    scrollbar->NotifyPointerUp();
    EXPECT_EQ(arm.values, (std::vector<float>{0.9f, 0.5f}));
}

TEST(ChangeDriveModeButton, SwitchesTheModeOnlyWhileNotBlocked) {
    CarWorld world;
    auto* object = platform::GameObject::Create("ModeButton");
    auto* button = object->AddComponent<platform::Button>();
    object->AddComponent<ChangeDriveModeButton>();
    world.test.Step(); // the listener is added on the first frame
    world.cars->SpawnCar(CarType::Truck, nullptr);
    // The true argument blocks the mode, so the first press below must change neither the mode nor
    // the screen until BlockCurrentDriveMode(false) lifts it.
    world.cars->SetDrivingMode(DrivingMode::DriveMode, true);

    button->Press();
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::DriveMode);
    EXPECT_EQ(world.ShownScreen(), 0) << "the panel keeps its screen";
    world.cars->BlockCurrentDriveMode(false);
    button->Press();
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::WorkMode);
    // The truck's panel lists its drive screen at index 0 and its work screen at index 1.
    EXPECT_EQ(world.ShownScreen(), 1);
    button->Press();
    EXPECT_EQ(world.cars->GetDriveMode(), DrivingMode::DriveMode);
}

TEST(DefaultGear, ShowsTheForwardGearWhenEnabledAndWhenDisabled) {
    CarWorld world;
    auto* selector = platform::GameObject::Create("Gear");
    auto* d = platform::GameObject::Create("D", selector->transform());
    auto* r = platform::GameObject::Create("R", selector->transform());
    auto* gear = selector->AddComponent<DefaultGear>();
    gear->gearD = d;
    gear->gearR = r;
    gear->gearDImage = d->AddComponent<platform::Image>();
    gear->gearDButton = d->AddComponent<platform::Button>();
    gear->gearRImage = r->AddComponent<platform::Image>();
    gear->gearRButton = r->AddComponent<platform::Button>();
    // Forward counts as shown only when D's object, image and button are all on and R's are all
    // off, so a half-finished switch fails the check.
    auto forward = [&] {
        return d->activeSelf() && gear->gearDImage->enabled() && gear->gearDButton->enabled() &&
               !r->activeSelf() && !gear->gearRImage->enabled() && !gear->gearRButton->enabled();
    };
    // Passing true selects reverse, which gives the disabling below something to reset.
    gear->ShowGear(true);
    EXPECT_FALSE(forward());
    gear->SetEnabled(false);
    EXPECT_TRUE(forward());
    // Asks for reverse again while disabled, so the last check covers the reset made on enabling
    // and not the one left over from disabling.
    gear->ShowGear(true);
    gear->SetEnabled(true);
    EXPECT_TRUE(forward());
}

#pragma once

#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "profile/CarsConfig.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/controls/DriveGui.h"
#include "vehicles/controls/ScreenCarsControl.h"

#include <string>
#include <vector>

namespace testing_support {

/// A game scene with the vehicle controller, the drive GUI (its general controls an empty
/// object) and the screen manager, and a cars configuration:
///  - Truck: a body box whose floor point is the middle of its underside, and a panel with a
///    drive screen (general controls shown) and a work screen; listed twice, the second entry
///    naming another template;
///  - Bulldozer: no floor point, the same panel;
///  - CraneAuto: a ramp add-on 5 m ahead, a panel with a single screen.
/// Excavator is not listed.
struct CarWorld {
    TestWorld test;
    Construction::GUIController* gui = nullptr;
    Construction::DriveGui* driveGui = nullptr;
    platform::GameObject* general = nullptr;
    Construction::CarController* cars = nullptr;

    CarWorld() {
        platform::Input::Reset();
        platform::AxisRegistry::Virtual().Clear();
        test.WriteContent("templates/cars/Truck.json", R"({ "name": "FirstTruck",
          "components": [ { "type": "Car", "carType": "Truck", "floorTransform": "#floor" },
                          { "type": "BoxCollider", "size": [2, 1, 4] } ],
          "children": [ { "name": "Floor", "id": "floor",
                          "transform": { "position": [0, -0.5, 0] } } ] })");
        test.WriteContent("templates/cars/OtherTruck.json", R"({ "name": "SecondTruck",
          "components": [ { "type": "Car", "carType": "Truck" } ] })");
        test.WriteContent("templates/cars/Bulldozer.json", R"({ "name": "Bulldozer",
          "components": [ { "type": "Car", "carType": "Bulldozer" } ] })");
        test.WriteContent("templates/cars/CraneAuto.json", R"({ "name": "CraneAuto",
          "components": [ { "type": "Car", "carType": "CraneAuto" } ],
          "children": [ { "name": "Ramp", "transform": { "position": [0, 0, 5] },
                          "components": [ { "type": "CarAddons" } ] } ] })");
        WritePanel("templates/gui/panel_two_modes.json",
                   {{"DriveMode", true}, {"WorkMode", false}});
        WritePanel("templates/gui/panel_single.json", {{"DriveMode", true}});
        test.WriteContent("config/cars.json", R"({ "cars": [
          { "carType": "Truck", "carTemplate": "templates/cars/Truck.json",
            "carGuiTemplate": "templates/gui/panel_two_modes.json" },
          { "carType": "Truck", "carTemplate": "templates/cars/OtherTruck.json",
            "carGuiTemplate": "templates/gui/panel_single.json" },
          { "carType": "Bulldozer", "carTemplate": "templates/cars/Bulldozer.json",
            "carGuiTemplate": "templates/gui/panel_two_modes.json" },
          { "carType": "CraneAuto", "carTemplate": "templates/cars/CraneAuto.json",
            "carGuiTemplate": "templates/gui/panel_single.json" } ] })");

        gui = test.Make<Construction::GUIController>("GUIController");
        auto* holder = platform::GameObject::Create("DriveGui");
        driveGui = holder->AddComponent<Construction::DriveGui>();
        general = platform::GameObject::Create("GeneralGui", holder->transform());
        driveGui->generalGui = general;
        cars = test.Make<Construction::CarController>("CarController");
        cars->carsConfig = platform::Resources::Load<Construction::CarsConfig>("config/cars.json");
        cars->driveGui = driveGui;
    }

    /// A panel template: one ScreenCarsControl per entry (mode, uses the general controls),
    /// each with its own canvas child "Screen<i>".
    void WritePanel(const std::string& path,
                    const std::vector<std::pair<std::string, bool>>& screens) {
        std::string components, children;
        for (size_t i = 0; i < screens.size(); ++i) {
            std::string id = "s" + std::to_string(i);
            if (i > 0) {
                components += ",";
                children += ",";
            }
            components += R"({ "type": "ScreenCarsControl", "ScreenMode": ")" + screens[i].first +
                          R"(", "useGeneralDriveControls": )" +
                          (screens[i].second ? "true" : "false") + R"(, "canvases": ["#)" + id +
                          R"("] })";
            children += R"({ "name": "Screen)" + std::to_string(i) + R"(", "id": ")" + id + "\" }";
        }
        test.WriteContent(path, R"({ "name": "Panel", "components": [)" + components +
                                    R"(], "children": [)" + children + "] }");
    }

    /// The screen shown now, as its index on the installed panel (-1: none of the panel's).
    int ShownScreen() const {
        auto screens = driveGui->PanelScreens();
        for (size_t i = 0; i < screens.size(); ++i)
            if (gui->activeScreen.get() == screens[i]) return static_cast<int>(i);
        return -1;
    }
};

} // namespace testing_support

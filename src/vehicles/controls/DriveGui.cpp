/*
 * Moves a vehicle's control panel into and out of the screen manager and chooses which of its
 * screens is visible. AddDriveGui installs the screens and shows the drive one, and SetGuiMode
 * changes screens afterwards. RemoveDriveGui goes before the next AddDriveGui, because
 * PanelScreens finds only the panel held in currentDriveGui. Update lets a key or a gamepad button
 * press the mode button.
 */
#include "vehicles/controls/DriveGui.h"

#include "gui/GUIController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "vehicles/controls/GeneralDriveControls.h"
#include "vehicles/controls/ScreenCarsControl.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(DriveGui) {
    t.Field("generalGui", &DriveGui::generalGui);
    t.Field("modeButton", &DriveGui::modeButton);
    t.Field("modeKey", &DriveGui::modeKey);
    t.Field("modePadButton", &DriveGui::modePadButton);
    t.Method("RemoveDriveGui", &DriveGui::RemoveDriveGui);
}

std::vector<ScreenCarsControl*> DriveGui::PanelScreens() const {
    platform::GameObject* panel = currentDriveGui.get();
    return panel ? panel->GetComponents<ScreenCarsControl>() : std::vector<ScreenCarsControl*>{};
}

void DriveGui::AddDriveGui(platform::GameObject* newGui) {
    if (!newGui) return;
    // Stored before the loop below, since PanelScreens reads the panel from here.
    currentDriveGui = newGui;
    newGui->transform()->SetParent(transform(), false);
    GUIController* gui = GUIController::Instance();
    for (ScreenCarsControl* screen : PanelScreens()) {
        // A screen manager created just now has already collected the panel's screens.
        bool known = std::any_of(gui->screens.begin(), gui->screens.end(),
                                 [screen](const auto& entry) { return entry.get() == screen; });
        if (!known) gui->AddScreen(screen);
        screen->Init(gui);
    }
    if (modeButton) modeButton->SetActive(true);
    SetGuiMode(DrivingMode::DriveMode);
}

void DriveGui::RemoveDriveGui() {
    platform::GameObject* panel = currentDriveGui.get();
    if (!panel) return;
    // The screens leave the manager while the panel is still held; after the Reset below
    // PanelScreens would return an empty list.
    if (GUIController* gui = GUIController::Instance())
        for (ScreenCarsControl* screen : PanelScreens())
            gui->RemoveScreen(screen);
    platform::Destroy(panel);
    currentDriveGui.Reset();
    if (modeButton) modeButton->SetActive(false);
}

void DriveGui::SetGuiMode(DrivingMode mode) {
    std::vector<ScreenCarsControl*> screens = PanelScreens();
    if (screens.empty()) return;
    // The last screen of the mode wins; a panel without one shows its first screen.
    ScreenCarsControl* chosen = screens.front();
    for (ScreenCarsControl* screen : screens)
        if (screen->ScreenMode == mode) chosen = screen;
    GUIController::Instance()->showScreen(chosen);
    // The flag of the screen actually shown decides, even when it is the fallback for a mode the
    // panel has no screen for.
    if (generalGui) generalGui->SetActive(chosen->useGeneralDriveControls);
}

VehicleOnScreenControl* DriveGui::HandbrakeControl() const {
    platform::GameObject* general = generalGui.get();
    auto* controls =
        general ? general->GetComponentInChildren<GeneralDriveControls>(true) : nullptr;
    return controls ? controls->handbrakeControl.get() : nullptr;
}

void DriveGui::Update() {
    platform::GameObject* button = modeButton.get();
    // While the mode button is hidden, the key and the gamepad button must not switch modes
    // either.
    if (!button || !button->activeInHierarchy()) {
        padWasDown_ = false;
        return;
    }
    bool padDown = !modePadButton.empty() && platform::Input::GetGamepadButton(modePadButton);
    // The key call already reports only the moment of pressing, but the gamepad call reports
    // holding, so last frame's state is needed: a button held for 30 frames gives one press.
    bool pressed =
        (!modeKey.empty() && platform::Input::GetKeyDown(modeKey)) || (padDown && !padWasDown_);
    padWasDown_ = padDown;
    if (pressed)
        if (auto* control = button->GetComponent<platform::Button>()) control->Press();
}

} // namespace Construction

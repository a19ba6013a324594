/*
 * Narrows the shared drill rig to one lever: only the drill's handler is registered, and each
 * frame turns the tower and steps the drill, leaving tube and hook where they are.
 */
#include "machines/drill/DrillCarControl.h"

#include "gui/GUIController.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(DrillCarControl) {}

void DrillCarControl::RegisterLevers(GUIController& gui) {
    gui.AddEventListener(DrillTagEvent, this, &DrillRigControl::DrillChangeState);
}

void DrillCarControl::UnregisterLevers(GUIController& gui) {
    gui.RemoveEventListener(DrillTagEvent, this, &DrillRigControl::DrillChangeState);
}

void DrillCarControl::Update() {
    RunBelts("DrillCarMovingHorizontal", "DrillCarMovingHorizontal");
    TurnTowerFromStick();
    StepDrill();
    // Follows StepDrill so that it judges this frame's depth.
    UpdateDrilledIn();
    FinishSound();
    // False skips the hook cable, which Start drew once.
    UpdateCables(false);
}

} // namespace Construction

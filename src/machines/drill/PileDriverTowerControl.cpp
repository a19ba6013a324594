/*
 * Runs the rig's frame as a fixed sequence of steps defined elsewhere; the cables come last, after
 * drill and hook have stepped.
 */
#include "machines/drill/PileDriverTowerControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(PileDriverTowerControl) {}

void PileDriverTowerControl::Update() {
    RunBelts("PileDriverMovingVertical", "PileDriverMovingHorizontal");
    TurnTowerFromStick();
    StepDrill();
    StepTube();
    StepHook();
    UpdateDrilledIn();
    FinishSound();
    UpdateCables(true);
}

} // namespace Construction

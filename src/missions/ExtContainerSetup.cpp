/*
 * Hands one setting to the container of whichever vehicle is current when the task starts; a
 * vehicle chosen later does not get it.
 */
#include "missions/ExtContainerSetup.h"

#include "materials/ContainerControl.h"
#include "platform/core/Reflect.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ExtContainerSetup) { t.Field("emptyAllContent", &ExtContainerSetup::emptyAllContent); }

void ExtContainerSetup::StartTask() {
    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    if (!car) return;
    if (auto* container = car->GetComponentInChildren<ContainerControl>(true))
        container->SetEmptyAllContentState(emptyAllContent);
}

// Nothing is undone here, so the container keeps the setting after the task.
void ExtContainerSetup::FinishTask() {}

} // namespace Construction

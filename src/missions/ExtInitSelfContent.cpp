#include "missions/ExtInitSelfContent.h"

#include "platform/core/Reflect.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ExtInitSelfContent) {
    t.Field("contentType", &ExtInitSelfContent::contentType);
    t.Field("count", &ExtInitSelfContent::count);
}

void ExtInitSelfContent::StartTask() {
    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    VisualContentStorage* storage = car ? car->ContentStorage() : nullptr;
    if (!storage) return;
    storage->Init(contentType, count);
    Content* content = storage->CurrentContent();
    // Physical cargo rides as a body of its own; it goes when the vehicle goes.
    if (content && content->IsPhysics()) cars->AddPhysicContent(content);
}

void ExtInitSelfContent::FinishTask() {}

} // namespace Construction

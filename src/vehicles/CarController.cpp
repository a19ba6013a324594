#include "vehicles/CarController.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(CarController) {
    t.Field("carTemplatesFolder", &CarController::carTemplatesFolder);
    t.Method("ClearCar", &CarController::ClearCar);
    t.Method("HideDrivingMode", &CarController::HideDrivingMode);
}

Car* CarController::SpawnCar(CarType type, platform::Transform* spawnPoint) {
    ClearCar();
    if (type == CarType::None) {
        platform::Log::Error("SpawnCar: no vehicle type given");
        return nullptr;
    }
    const std::string name = carTemplatesFolder + platform::EnumToString(type);
    std::string error;
    platform::Template* source = platform::Resources::LoadTemplate(name, &error);
    if (!source) {
        platform::Log::Error("SpawnCar: no vehicle template " + name + ": " + error);
        return nullptr;
    }
    platform::GameObject* object =
        spawnPoint ? platform::Instantiate(*source, spawnPoint->position(), spawnPoint->rotation())
                   : platform::Instantiate(*source);
    if (!object) return nullptr;
    Car* car = object->GetComponent<Car>();
    if (!car) car = object->AddComponent<Car>();
    car->carType = type;
    currentCar = car;
    drivingModeHidden = false;
    return car;
}

void CarController::SetDrivingMode(DrivingMode mode, bool block) {
    drivingMode = mode;
    blockDriveMode = block;
    drivingModeHidden = false;
}

void CarController::HideDrivingMode() { drivingModeHidden = true; }

void CarController::AddPhysicContent(Content* content) {
    if (!content) return;
    auto same = [content](const platform::Ref<Content>& c) { return c.get() == content; };
    if (std::none_of(physicContents.begin(), physicContents.end(), same))
        physicContents.emplace_back(content);
}

void CarController::ClearCar() {
    for (auto& content : physicContents)
        if (content) platform::Destroy(content->gameObject());
    physicContents.clear();
    if (currentCar) platform::Destroy(currentCar->gameObject());
    currentCar.Reset();
}

} // namespace Construction

// The configuration assets (vehicles, contracts, a contract's missions), through the game's
// asset loading. A refused asset says why; an
// accepted one answers every lookup the menus and missions make, and the menu scene opens
// its contract list, each contract and the garage on it.
#include "FuzzSupport.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiContext.h"
#include "profile/CarType.h"
#include "profile/CarsConfig.h"
#include "profile/ContractsConfig.h"
#include "profile/MissionsConfig.h"

using namespace Construction;

namespace {

void Press(const std::string& path) {
    if (platform::GameObject* object = platform::GameObject::Find(path))
        if (auto* button = object->GetComponent<platform::Button>()) button->onClick.Invoke();
}

template <class T> const T* LoadAsset(const std::string& path) {
    std::string error;
    const T* asset = platform::Resources::Load<T>(path, &error);
    if (!asset && error.empty()) fuzzing::Fail("an asset was refused without a reason: " + path);
    return asset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    static platform::NullRenderer renderer;
    platform::Renderer::SetCurrent(&renderer);
    platform::AudioDevice::SetSilent(true);
    const std::string text = fuzzing::AsText(data, size);

    fuzzing::FreshDataFolder();
    // The input takes the place of one asset, the others stay as shipped: the vehicles when it
    // names "cars", the contracts when it names "contracts", else contract 1's missions.
    const char* replaced = text.find("\"cars\"") != std::string::npos ? "config/cars.json"
                           : text.find("\"contracts\"") != std::string::npos
                               ? "config/contracts.json"
                               : "config/missions/contract1.json";
    fuzzing::ResetContent();
    fuzzing::WriteFile(fuzzing::ReplaceContentFile(replaced), text);

    const CarsConfig* cars = LoadAsset<CarsConfig>("config/cars.json");
    const ContractsConfig* contracts = LoadAsset<ContractsConfig>("config/contracts.json");
    const MissionsConfig* missions = LoadAsset<MissionsConfig>("config/missions/contract1.json");
    if (cars) {
        for (int type = 0; type <= static_cast<int>(CarType::BoringMachine); ++type)
            (void)cars->GetCarConfig(static_cast<CarType>(type));
        for (const CarConfig& car : cars->cars)
            if (cars->GetCarConfig(CarTypeName(car.carType)) == nullptr)
                fuzzing::Fail("a vehicle is not found by its own name");
    }
    if (contracts)
        for (const ContractConfig& contract : contracts->contracts) {
            if (contracts->GetContractConfig(contract.id) == nullptr)
                fuzzing::Fail("a contract is not found by its own id");
            if (const MissionsConfig* list = contract.missionsConfig.get())
                for (const MissionConfig& mission : list->missions)
                    (void)MissionsConfig::ButtonSprite(mission, cars);
        }
    if (missions)
        for (const MissionConfig& mission : missions->missions)
            (void)MissionsConfig::ButtonSprite(mission, cars);
    // A refused asset refuses the scene that names it.
    if (!cars || !contracts || !missions) return 0;

    // The menus on these assets: the contract list, each contract's missions (or the pop-up
    // of the vehicles it needs), and the garage.
    platform::World world;
    platform::UiContext::Get().Install(world);
    if (!world.LoadSceneNow("menu")) return 0;
    world.RunFrame(0.05f);
    world.RunFrame(0.05f);
    Press("StartScreen/StartButton");
    world.RunFrame(0.05f);
    std::vector<std::string> buttons;
    if (platform::GameObject* list = platform::GameObject::Find("ContractsScreen/List"))
        for (platform::Transform* child : list->transform()->children())
            if (buttons.size() < 4) buttons.push_back(child->gameObject()->name);
    for (const std::string& name : buttons) {
        Press("ContractsScreen/List/" + name);
        world.RunFrame(0.05f);
        renderer.Render(world);
    }
    Press("ContractsScreen/BackButton");
    world.RunFrame(0.05f);
    Press("StartScreen/GarageButton");
    world.RunFrame(0.05f);
    renderer.Render(world);
    world.Quit();
    return 0;
}

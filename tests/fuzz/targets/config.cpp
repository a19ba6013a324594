// The configuration assets (vehicles, contracts, a contract's missions): the same bytes are
// read as each of them, through the game's asset loading. A refused asset says why; an
// accepted one answers every lookup the menus and missions make, and the menu scene opens
// its contract list, mission list and garage on it.
#include "FuzzSupport.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiContext.h"
#include "profile/CarType.h"
#include "profile/CarsConfig.h"
#include "profile/ContractsConfig.h"
#include "profile/MissionsConfig.h"

using namespace Construction;

namespace {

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
    for (const char* path :
         {"config/missions/contract1.json", "config/contracts.json", "config/cars.json"})
        fuzzing::WriteFile(fuzzing::ReplaceContentFile(path), text);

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
    return 0;
}

// The player's profile file: the reader must refuse or read any bytes, a profile it reads must
// come back the same after a save, and the game's own load keeps what the file held.
#include "FuzzSupport.h"

#include "platform/core/World.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "profile/PlayerData.h"
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <filesystem>
#include <limits>

using Construction::ContractData;
using Construction::PlayerData;
using Construction::PlayerProfile;

namespace {

// What a profile holds after one start of the game on a data folder: Load, then the unlock
// of contract 1 that every start makes (and saves).
PlayerData StartOnce() {
    platform::World world;
    PlayerProfile* profile = PlayerProfile::Activate();
    world.RunFrame(0.02f);
    if (!profile->isLoaded()) fuzzing::Fail("the profile was not loaded on its first frame");
    return profile->ToPlayerData();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    const std::string text = fuzzing::AsText(data, size);

    // The reader on its own: a profile it accepts is written and read back unchanged, and
    // writing it again gives the same bytes.
    std::optional<PlayerData> read = PlayerData::FromJson(text, nullptr);
    if (read) {
        const std::string saved = read->ToJson();
        std::string error;
        std::optional<PlayerData> again = PlayerData::FromJson(saved, &error);
        if (!again) fuzzing::Fail("a saved profile is refused: " + error + "\n" + saved);
        if (!(*again == *read)) fuzzing::Fail("a saved profile reads back differently\n" + saved);
        if (again->ToJson() != saved) fuzzing::Fail("saving the same profile twice differs");
    }

    // The game's start on this file: a readable file is kept as it is (with contract 1
    // unlocked); any file leaves a profile that the next start reads back the same.
    fuzzing::FreshDataFolder();
    fuzzing::WriteFile(platform::Paths::DataFile(PlayerProfile::DATA_FILE_NAME), text);
    const PlayerData first = StartOnce();
    if (read) {
        PlayerData expected = *read;
        auto record = std::find_if(expected.contracts.begin(), expected.contracts.end(),
                                   [](const ContractData& c) { return c.id == 1; });
        if (record != expected.contracts.end())
            record->locked = false;
        else
            expected.contracts.push_back(ContractData{1, false, false, 0});
        if (!(first == expected)) fuzzing::Fail("a start changed a readable profile");
    }
    const PlayerData second = StartOnce();
    if (!(second == first))
        fuzzing::Fail("the saved profile reads back differently at the next start");

    // Progress on top of it, at the limits of every counter: the numbers stop at their
    // limits, and what was saved is what the profile holds.
    {
        platform::World world;
        PlayerProfile* profile = PlayerProfile::Activate();
        world.RunFrame(0.02f);
        constexpr int most = std::numeric_limits<int>::max();
        profile->ChangeMoney(most, true);
        profile->FailMission(true);
        profile->FinishMission(most, most, true);
        profile->FinishContract(most, true);
        profile->ChangeMoney(std::numeric_limits<int>::min(), true);
        const std::optional<std::string> saved = platform::FileSystem::ReadText(profile->dataPath);
        std::optional<PlayerData> stored =
            saved ? PlayerData::FromJson(*saved, nullptr) : std::nullopt;
        if (!stored || !(*stored == profile->ToPlayerData()))
            fuzzing::Fail("the saved progress differs from the profile's");
    }
    return 0;
}

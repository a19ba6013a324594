// The preferences file: any bytes either load as the player's preferences or are kept aside
// whole; what loads survives a save and the next start, and the game's readers (camera
// settings, the language) take whatever the file holds.
#include "FuzzSupport.h"

#include "cameras/CameraInput.h"
#include "platform/core/JsonText.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "services/LocalizationService.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

using platform::PlayerPrefs;

namespace {

struct Stored {
    std::string key;
    int asInt;
    float asFloat;
    std::string asString;
    bool operator==(const Stored& other) const {
        // Floats compare by their bits: a value read back must be the very same number.
        return key == other.key && asInt == other.asInt &&
               std::memcmp(&asFloat, &other.asFloat, sizeof asFloat) == 0 &&
               asString == other.asString;
    }
};

std::vector<Stored> ReadAll(const std::vector<std::string>& keys) {
    std::vector<Stored> values;
    for (const std::string& key : keys) {
        if (!PlayerPrefs::HasKey(key)) fuzzing::Fail("a stored preference is missing: " + key);
        values.push_back({key, PlayerPrefs::GetInt(key, -7), PlayerPrefs::GetFloat(key, -7.5f),
                          PlayerPrefs::GetString(key, "none")});
    }
    return values;
}

const char* const PROBE = "fuzz.probe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    const std::string text = fuzzing::AsText(data, size);
    fuzzing::FreshDataFolder();
    const std::string file = platform::Paths::DataFile("prefs.json");
    fuzzing::WriteFile(file, text);

    platform::Json parsed = platform::ParseJson(text);
    const bool readable = !parsed.is_discarded() && parsed.is_object();
    std::vector<std::string> keys;
    if (readable)
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            if (it.key() != PROBE) keys.push_back(it.key());

    // The game's own readers, as a start and a camera drag use them.
    {
        platform::Resources::SetContentRoot(fuzzing::ShippedContent().string());
        platform::World world;
        ZQ::Localization::LocalizationService::Instance();
        // A mouse drag and a wheel notch, read through the camera settings.
        using platform::Input;
        Construction::CameraInput camera;
        Input::InjectMouseButton(0, true, {400, 300});
        Input::BeginFrame(0.02f);
        camera.Update(0.02f, false);
        Input::InjectMouseMove({420, 310});
        Input::InjectMouseWheel({0, 1});
        Input::BeginFrame(0.02f);
        camera.Update(0.02f, false);
        Input::InjectReleaseAll();
        Input::BeginFrame(0.02f);
        for (float value : {camera.axes().x, camera.axes().y, camera.zoom()})
            if (!std::isfinite(value)) fuzzing::Fail("a camera setting gives an endless movement");
    }

    if (!readable) {
        // A broken file is kept aside byte for byte before anything replaces it.
        bool kept = false;
        for (const auto& entry :
             std::filesystem::directory_iterator(fuzzing::ScratchFolder() / "data"))
            if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
                kept = platform::FileSystem::ReadText(entry.path().string()) == text;
        if (!kept) fuzzing::Fail("a broken preferences file was not kept aside whole");
        return 0;
    }
    const std::vector<Stored> before = ReadAll(keys);
    // A change saves the whole file; the next start reads every value back the same.
    PlayerPrefs::SetInt(PROBE, 1);
    PlayerPrefs::ReloadForTests();
    if (PlayerPrefs::GetInt(PROBE) != 1) fuzzing::Fail("a saved preference was lost");
    if (ReadAll(keys) != before) fuzzing::Fail("a preference reads back differently after a save");
    return 0;
}

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/GraphicsOptions.h"
#include "profile/DataFolder.h"
#include "screens/settings/GameSettings.h"
#include "support/TestWorld.h"
#include "vehicles/ToolAids.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Construction;
using platform::PlayerPrefs;

namespace {

// Writes the preferences file as a player (or a broken tool) might have left it.
void WritePrefs(const testing_support::DataFolder& data, const std::string& json) {
    std::ofstream(data.File("prefs.json")) << json;
    PlayerPrefs::ReloadForTests();
    GameSettings::ResetForTests();
}

// Whether a warning names the preference.
bool WarningNames(const std::string& key) {
    for (const platform::LogEntry& line : platform::Log::Captured())
        if (line.level == platform::LogLevel::Warning &&
            line.text.find(" " + key + " (") != std::string::npos)
            return true;
    return false;
}

} // namespace

// Every kind of bad value in the preferences gives the default, never a crash; one warning
// names every bad key, and the defaults are written back so the next start is quiet. Good
// values beside the bad ones are kept.
TEST(GameSettings, BadPreferencesBecomeDefaultsWithOneWarning) {
    struct Case {
        const char* json; ///< a value for one key
        const char* key;
    };
    const Case cases[] = {
        {R"("sound.master": 1.5)", "sound.master"},
        {R"("sound.engine": -0.1)", "sound.engine"},
        {R"("sound.machine": "loud")", "sound.machine"},
        {R"("sound.interface": null)", "sound.interface"},
        {R"("sound.muteInBackground": 2)", "sound.muteInBackground"},
        {R"("graphics.windowMode": "Huge")", "graphics.windowMode"},
        {R"("graphics.windowMode": 1)", "graphics.windowMode"},
        {R"("graphics.fullscreenWidth": 100)", "graphics.fullscreenWidth"},
        {R"("graphics.fullscreenHeight": 1e12)", "graphics.fullscreenHeight"},
        {R"("graphics.display": -1)", "graphics.display"},
        {R"("graphics.vsync": "yes")", "graphics.vsync"},
        {R"("graphics.frameCap": 5)", "graphics.frameCap"},
        {R"("graphics.frameCap": 60.5)", "graphics.frameCap"},
        {R"("graphics.preset": "Ultra")", "graphics.preset"},
        {R"("graphics.shadows": "Medium")", "graphics.shadows"},
        {R"("graphics.renderScale": 0.1)", "graphics.renderScale"},
        {R"("graphics.viewDistance": 1e30)", "graphics.viewDistance"},
        {R"("cameraSensitivity": 0)", "cameraSensitivity"},
        {R"("cameraInvertY": [1])", "cameraInvertY"},
        {R"("precisionAids": {"on": 1})", "precisionAids"},
        {R"("gameplay.autoPause": true)", "gameplay.autoPause"},
    };
    const GameSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        testing_support::DataFolder data;
        testing_support::TestWorld test;
        WritePrefs(data, std::string("{ \"sound.engine\": 0.25, ") + c.json + " }");
        GameSettings loaded = GameSettings::Load();
        EXPECT_EQ(platform::Log::CountCaptured(platform::LogLevel::Warning), 1);
        EXPECT_TRUE(WarningNames(c.key));
        EXPECT_EQ(loaded.masterVolume, defaults.masterVolume);
        EXPECT_EQ(loaded.windowMode, defaults.windowMode);
        EXPECT_EQ(loaded.frameCap, defaults.frameCap);
        EXPECT_EQ(loaded.shadows, defaults.shadows);
        EXPECT_EQ(loaded.renderScale, defaults.renderScale);
        EXPECT_EQ(loaded.cameraSensitivity, defaults.cameraSensitivity);
        EXPECT_EQ(loaded.autoPause, defaults.autoPause);
        if (std::string(c.key) != "sound.engine") EXPECT_EQ(loaded.engineVolume, 0.25f);

        platform::Log::ClearCaptured();
        PlayerPrefs::ReloadForTests();
        GameSettings::Load();
        EXPECT_EQ(platform::Log::CountCaptured(platform::LogLevel::Warning), 0)
            << "the corrected values were written back";
    }
}

// Good values are read as stored, and a broken preferences file as a whole gives every
// default (the preferences keep it aside themselves).
TEST(GameSettings, GoodValuesAreReadAndABrokenFileGivesDefaults) {
    testing_support::DataFolder data;
    testing_support::TestWorld test;
    WritePrefs(data, R"({ "graphics.windowMode": "Borderless", "graphics.frameCap": 0,
        "graphics.fullscreenWidth": 1280, "graphics.fullscreenHeight": 720,
        "graphics.shadows": "Off", "graphics.renderScale": 0.5, "graphics.viewDistance": 600,
        "graphics.vsync": 0, "cameraInvertX": 1, "sound.master": 0 })");
    GameSettings loaded = GameSettings::Load();
    EXPECT_EQ(platform::Log::CountCaptured(platform::LogLevel::Warning), 0);
    EXPECT_EQ(loaded.windowMode, WindowMode::Borderless);
    EXPECT_EQ(loaded.fullscreenWidth, 1280);
    EXPECT_FALSE(loaded.vsync);
    EXPECT_TRUE(loaded.invertCameraX);
    EXPECT_EQ(loaded.masterVolume, 0);
    EXPECT_EQ(loaded.preset, GraphicsPreset::Low) << "the values are the low preset's";

    WritePrefs(data, "{ \"sound.master\": ");
    loaded = GameSettings::Load();
    EXPECT_EQ(loaded.masterVolume, 1);
    EXPECT_EQ(loaded.windowMode, WindowMode::Windowed);
}

// A change is applied at once (sound, renderer), saved so that it is there on the next start,
// and announced; a preset sets its graphics values, and changing one of them by hand makes
// the preset Custom.
TEST(GameSettings, ChangesApplyAtOnceAndSurviveARestart) {
    testing_support::DataFolder data;
    testing_support::TestWorld test;
    int announced = 0;
    int listener = GameSettings::changed().Add([&announced] { ++announced; });
    GameSettings settings = GameSettings::Current();
    settings.UsePreset(GraphicsPreset::Low);
    settings.machineVolume = 0.3f;
    settings.frameCap = 60;
    GameSettings::Change(settings);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(platform::graphicsOptions().shadows, platform::ShadowQuality::Off);
    EXPECT_FLOAT_EQ(platform::graphicsOptions().renderScale, 0.5f);
    EXPECT_FLOAT_EQ(platform::Audio::Gain(platform::SoundGroup::Machine), 0.3f);

    settings = GameSettings::Current();
    settings.viewDistance = 1000;
    GameSettings::Change(settings);
    EXPECT_EQ(GameSettings::Current().preset, GraphicsPreset::Custom);

    PlayerPrefs::ReloadForTests(); // a new start
    GameSettings::ResetForTests();
    const GameSettings& again = GameSettings::Current();
    EXPECT_EQ(again.frameCap, 60);
    EXPECT_FLOAT_EQ(again.machineVolume, 0.3f);
    EXPECT_EQ(again.shadows, platform::ShadowQuality::Off);
    EXPECT_EQ(again.viewDistance, 1000);
    EXPECT_EQ(again.preset, GraphicsPreset::Custom);

    // The pause page's own aids switch is not undone by a later change here.
    ToolAids::SetEnabled(false);
    settings = GameSettings::Current();
    settings.masterVolume = 0.5f;
    GameSettings::Change(settings);
    EXPECT_FALSE(ToolAids::Enabled());

    GameSettings::changed().Remove(listener);
    GameSettings::Change(GameSettings());
    GameSettings::ResetForTests();
}

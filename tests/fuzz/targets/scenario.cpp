// A scenario file: any bytes are refused with a reason or load as checked steps, and a loaded
// scenario plays on the menu scene (bounded in frames) without a fault, writing screenshots
// only inside its screenshot folder.
#include "FuzzSupport.h"

#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/UiContext.h"

#include <filesystem>

using platform::ScenarioRunner;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    const std::string text = fuzzing::AsText(data, size);
    std::string error;
    std::unique_ptr<ScenarioRunner> scenario = ScenarioRunner::Parse(text, "fuzz.json", &error);
    if (!scenario) {
        if (error.empty()) fuzzing::Fail("a scenario was refused without a reason");
        return 0;
    }

    fuzzing::FreshDataFolder();
    platform::Resources::SetContentRoot(fuzzing::ShippedContent().string());
    const std::filesystem::path folder = fuzzing::ScratchFolder() / "shots";
    scenario->SetScreenshotFolder(folder.string());
    scenario->SetScreenshotHandler([&folder](const std::string& file) {
        const std::filesystem::path written = std::filesystem::weakly_canonical(file);
        const std::string inside = std::filesystem::weakly_canonical(folder).string() + "/";
        if (written.string().rfind(inside, 0) != 0)
            fuzzing::Fail("a screenshot goes outside its folder: " + file);
        return true;
    });

    platform::World world;
    platform::UiContext::Get().Install(world);
    if (!world.LoadSceneNow("menu")) fuzzing::Fail("the menu scene does not load");
    // Long waits and timeouts end with the frame budget; a tenth of a second per frame lets
    // a scenario get a few seconds in.
    for (int frame = 0; frame < 40; ++frame) {
        world.RunFrame(0.1f);
        if (scenario->Tick() != ScenarioRunner::Status::Running) break;
    }
    platform::Input::InjectReleaseAll();
    platform::Input::BeginFrame(0);
    return 0;
}

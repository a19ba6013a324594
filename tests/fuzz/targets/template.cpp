// A template file, built into a world as missions and spawning build them: any bytes are
// refused with the file's name or build objects that wake, start, run a few frames and can be
// copied while they live.
#include "FuzzSupport.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiContext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    static platform::NullRenderer renderer;
    platform::Renderer::SetCurrent(&renderer);
    platform::AudioDevice::SetSilent(true);

    fuzzing::FreshDataFolder();
    fuzzing::WriteFile(fuzzing::ReplaceContentFile("templates/fuzz.json"),
                       fuzzing::AsText(data, size));
    platform::World world;
    platform::UiContext::Get().Install(world);
    std::string error;
    platform::Template* source = platform::Resources::LoadTemplate("templates/fuzz.json", &error);
    if (!source) {
        if (error.find("templates/fuzz.json") == std::string::npos)
            fuzzing::Fail("a template was refused without its file's name: " + error);
        return 0;
    }
    platform::GameObject* built = platform::Instantiate(*source);
    if (!built) return 0;
    world.RunFrame(0.05f);
    // A live copy, as a contract copies its missions.
    platform::Instantiate(*built, {1, 0, 1}, platform::Quaternion::identity());
    for (int frame = 0; frame < 3; ++frame) {
        world.RunFrame(0.05f);
        renderer.Render(world);
    }
    world.Quit();
    platform::Input::InjectReleaseAll();
    platform::Input::BeginFrame(0);
    return 0;
}

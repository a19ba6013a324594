// A scene file, through the game's scene loading into a world: any bytes are refused (the
// running scene stays) or build a scene whose objects wake, start and run a few frames.
#include "FuzzSupport.h"

#include "platform/audio/AudioDevice.h"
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
    fuzzing::WriteFile(fuzzing::ReplaceContentFile("scenes/fuzz.json"),
                       fuzzing::AsText(data, size));
    platform::World world;
    platform::UiContext::Get().Install(world);
    if (!world.LoadSceneNow("fuzz")) return 0;
    for (int frame = 0; frame < 3; ++frame) {
        world.RunFrame(0.05f);
        renderer.Render(world);
    }
    world.Quit();
    platform::Input::InjectReleaseAll();
    platform::Input::BeginFrame(0);
    return 0;
}

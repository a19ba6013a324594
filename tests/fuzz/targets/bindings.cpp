// The input bindings file: any bytes either load or leave the defaults in use (and the file as
// it is); bindings that load come back the same after writing them out, and every bound name
// can be looked up and shown in a hint.
#include "FuzzSupport.h"

#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/input/KeyLabels.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"

using platform::InputBindings;

namespace {

void UseEveryBinding(const InputBindings& bindings) {
    using platform::Input;
    using platform::KeyLabels;
    // Holding every bound key and button shows the bindings at work.
    auto hold = [](const std::string& name, bool key) {
        if (name.empty()) return;
        if (key)
            Input::InjectKey(name, true);
        else
            Input::InjectGamepadButton(name, true);
        (void)KeyLabels::Expand("{key:" + name + "} and {key:" + name);
    };
    for (const auto& stick : bindings.sticks)
        for (const std::string* key : {&stick.up, &stick.down, &stick.left, &stick.right})
            hold(*key, true);
    for (const auto& lever : bindings.levers) {
        hold(lever.up, true);
        hold(lever.down, true);
        hold(lever.padUp, false);
        hold(lever.padDown, false);
        if (!lever.padAxis.empty()) Input::InjectGamepadAxis(lever.padAxis, 0.5f);
    }
    for (const auto& button : bindings.switches) {
        hold(button.key, true);
        hold(button.pad, false);
    }
    Input::BeginFrame(0.02f);
    (void)bindings.StickInput(platform::JoystickSlot::Left);
    (void)bindings.StickInput(platform::JoystickSlot::Right);
    for (int i = -1; i <= static_cast<int>(bindings.levers.size()); ++i)
        (void)bindings.LeverInput(i);
    for (int i = -1; i <= static_cast<int>(bindings.switches.size()); ++i)
        (void)bindings.SwitchInput(i);
    Input::InjectReleaseAll();
    Input::BeginFrame(0.02f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    const std::string text = fuzzing::AsText(data, size);

    std::string error;
    std::optional<InputBindings> parsed = InputBindings::Parse(text, &error);
    if (parsed) {
        // Written out and read back, the bindings are the same, and so is their file.
        const std::string written = parsed->ToJson();
        std::optional<InputBindings> again = InputBindings::Parse(written, &error);
        if (!again) fuzzing::Fail("written bindings are refused: " + error + "\n" + written);
        if (again->ToJson() != written) fuzzing::Fail("written bindings read back differently");
    }

    // The game's start on this file.
    fuzzing::FreshDataFolder();
    const std::string file = platform::Paths::DataFile("input-bindings.json");
    fuzzing::WriteFile(file, text);
    InputBindings::Reload();
    const InputBindings& current = InputBindings::Current();
    const std::string expected = (parsed ? *parsed : InputBindings::Defaults()).ToJson();
    if (current.ToJson() != expected) fuzzing::Fail("the game uses other bindings than the file's");
    if (platform::FileSystem::ReadText(file) != text)
        fuzzing::Fail("loading the bindings changed their file");
    UseEveryBinding(current);
    return 0;
}

// UI figure: one frame of a control panel, laid out and hit-tested for two fingers.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"

#include <benchmark/benchmark.h>

namespace bench {

using namespace platform;

namespace {

GameObject* MakeRect(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
    auto* object = GameObject::Create(name, parent->transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = centre;
    rect->sizeDelta = size;
    return object;
}

// A vehicle's control panel of 24 widgets: two sticks, eight levers, six switches in a row
// group, six labelled buttons and two indicator images.
void BuildPanel() {
    auto* canvas = GameObject::Create("Panel");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 2; ++i) {
        auto* stick =
            MakeRect("Stick", canvas, {300.0f + 1320.0f * static_cast<float>(i), 300}, {300, 300});
        stick->AddComponent<Image>();
        auto* knob = MakeRect("Knob", stick, {150, 150}, {100, 100});
        knob->AddComponent<Image>();
        auto* joystick = stick->AddComponent<OnScreenJoystick>();
        joystick->knob = knob->GetComponent<RectTransform>();
        joystick->horizontalAxisName = i == 0 ? "ExcavatorHorizontal" : "HorizontalTouch";
        joystick->verticalAxisName = i == 0 ? "Boom" : "VerticalTouch";
    }
    for (int i = 0; i < 8; ++i) {
        auto* lever =
            MakeRect("Lever", canvas, {600.0f + 90.0f * static_cast<float>(i), 250}, {60, 300});
        lever->AddComponent<Image>();
        auto* handle = MakeRect("Handle", lever, {30, 150}, {0, 0});
        handle->AddComponent<Image>();
        auto* bar = lever->AddComponent<Scrollbar>();
        bar->direction = SlideDirection::BottomToTop;
        bar->handleRect = handle->GetComponent<RectTransform>();
        bar->leverIndex = i < 4 ? i : -1;
        bar->SetValueWithoutNotify(0.5f);
    }
    auto* row = MakeRect("Switches", canvas, {960, 700}, {900, 100});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = true;
    group->childControlHeight = true;
    for (int i = 0; i < 6; ++i) {
        auto* toggle = MakeRect("Switch", row, {0, 0}, {140, 100});
        toggle->AddComponent<Image>();
        toggle->AddComponent<Scrollbar>()->switchIndex = i;
    }
    for (int i = 0; i < 6; ++i) {
        auto* button =
            MakeRect("Button", canvas, {200.0f + 300.0f * static_cast<float>(i), 950}, {260, 90});
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        auto* label = MakeRect("Label", button, {130, 45}, {260, 90})->AddComponent<Text>();
        label->text = "Button";
        label->alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 2; ++i)
        MakeRect("Indicator", canvas, {900.0f + 120.0f * static_cast<float>(i), 850}, {80, 80})
            ->AddComponent<Image>();
}

} // namespace

// One UI frame step: commit the input of two fingers, lay out the panel, hit-test both
// fingers and dispatch their drags (one on a stick, one on a lever). Goal: under 30 us.
void BM_UiLayoutAndHitTest(benchmark::State& state) {
    Log::SetConsole(false);
    World world;
    BuildPanel();
    Input::Reset();
    // The default bindings, without reading or writing the player's data folder.
    InputBindings::Set(InputBindings::Defaults());
    UiContext& ui = UiContext::Get();
    ui.SetScreenSize(1920, 1080);
    Input::InjectPointerDown(1, {300, 300});
    Input::InjectPointerDown(2, {600, 250});
    Input::BeginFrame(1.0f / 60.0f);
    ui.ProcessInput();
    float offset = 0;
    for (auto _ : state) {
        offset = offset > 40 ? 0 : offset + 1;
        Input::InjectPointerMove(1, {300 + offset, 300});
        Input::InjectPointerMove(2, {600, 250 + offset});
        Input::BeginFrame(1.0f / 60.0f);
        ui.ProcessInput();
        benchmark::ClobberMemory();
    }
    Input::Reset();
}
BENCHMARK(BM_UiLayoutAndHitTest)->Unit(benchmark::kMicrosecond);

} // namespace bench

#include "UiFixture.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace platform;

namespace {

/// Records what a value control reports, in order.
struct Report {
    std::vector<std::string> lines;
    void Attach(ValueControl& control) {
        control.onValueChanged.AddListener([this](float v) {
            std::ostringstream text;
            text << "value " << v;
            lines.push_back(text.str());
        });
        control.onPointerUp.AddListener([this] { lines.push_back("released"); });
    }
};

template <class T> T* MakeControl(UiFixture& ui, Canvas* canvas) {
    // A 200 x 40 track from x 860 to 1060 around the screen's centre.
    auto* object = ui.MakeRect("Control", canvas, {960, 540}, {200, 40});
    object->AddComponent<Image>();
    return object->AddComponent<T>();
}

} // namespace

// Dragging reports each new value once, never a repeated one, and the release notification
// comes after the last value of the press; a lever that springs back on release then reports
// the centre. A press and release of a control already at rest reports nothing but the
// release (the machines must not see a spurious change).
TEST(ValueControl, ReportsOnlyChangesAndTheReleaseAfterTheLastValue) {
    for (bool useSlider : {true, false}) {
        SCOPED_TRACE(useSlider ? "Slider" : "Scrollbar");
        UiFixture ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        ValueControl* control =
            useSlider ? static_cast<ValueControl*>(MakeControl<Slider>(ui, canvas))
                      : static_cast<ValueControl*>(MakeControl<Scrollbar>(ui, canvas));
        if (auto* bar = dynamic_cast<Scrollbar*>(control)) bar->size = 0; // a point handle
        control->SetValueWithoutNotify(0.5f);
        Report report;
        report.Attach(*control);
        // The lever's spring: back to the centre when the finger is lifted.
        control->onPointerUp.AddListener([control] { control->SetValue(0.5f); });

        ui.Down({960, 540}); // at the value it already has
        ui.test.Step(3);     // holding still
        ui.Move({960, 545}); // across the track only
        ui.Up({960, 545});
        EXPECT_EQ(report.lines, (std::vector<std::string>{"released"}));

        report.lines.clear();
        ui.Down({960, 540});
        ui.Move({1010, 540});
        ui.Move({1010, 540});
        ui.Move({1060, 540});
        ui.Up({1080, 540}); // beyond the end: still the maximum
        EXPECT_EQ(report.lines,
                  (std::vector<std::string>{"value 0.75", "value 1", "released", "value 0.5"}));
    }
}

// The value a pointer gives, for each direction of the track (a quarter along from the left
// or from the bottom).
TEST(ValueControl, DirectionDecidesWhereTheValueGrows) {
    struct Case {
        SlideDirection direction;
        Vector2 size;
        Vector2 point;
        float expected;
    } cases[] = {
        {SlideDirection::LeftToRight, {200, 40}, {910, 540}, 0.25f},
        {SlideDirection::RightToLeft, {200, 40}, {910, 540}, 0.75f},
        {SlideDirection::BottomToTop, {40, 200}, {960, 490}, 0.25f},
        {SlideDirection::TopToBottom, {40, 200}, {960, 490}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        UiFixture ui;
        Canvas* canvas = ui.MakeCanvas("Canvas");
        auto* object = ui.MakeRect("Slider", canvas, {960, 540}, c.size);
        object->AddComponent<Image>();
        auto* slider = object->AddComponent<Slider>();
        slider->direction = c.direction;
        ui.Down(c.point);
        EXPECT_NEAR(slider->value, c.expected, 1e-4f);
        ui.Up(c.point);
    }
}

TEST(Button, ClicksOnReleaseOverItOnlyWhenInteractable) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* object = ui.MakeRect("Button", canvas, {500, 500}, {100, 50});
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    int feedback = 0; // the click's sound, once per click of any button
    Button::SetClickFeedback([&] { ++feedback; });

    ui.Down({500, 500});
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    ui.Up({510, 505});
    EXPECT_EQ(clicks, 1);

    ui.Down({500, 500});
    ui.Move({800, 800});
    ui.Up({800, 800}); // dragged off before lifting: no click
    EXPECT_EQ(clicks, 1);

    // A tap within one frame is still a click (the release counts in the next frame).
    Input::InjectPointerDown(2, {500, 500});
    Input::InjectPointerUp(2, {500, 500});
    ui.test.Step(2);
    EXPECT_EQ(clicks, 2);

    button->Press(); // from code (keys, scenarios): clicks and sounds the same
    EXPECT_EQ(clicks, 3);

    button->interactable = false;
    ui.Down({500, 500});
    ui.Up({500, 500});
    button->Press();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(feedback, 3) << "no sound without a click";
    Button::SetClickFeedback(nullptr);
    EXPECT_TRUE(Input::IsPointerOverUi(1)) << "in the frame of its release";
    ui.test.Step();
    EXPECT_FALSE(Input::IsPointerOverUi(1)) << "released pointers are gone";
}

TEST(Button, SceneDataBindsClickCalls) {
    UiFixture ui;
    ui.test.WriteContent("scenes/ui.json", R"({ "objects": [
      { "name": "Counter", "id": "counter", "components": [ { "type": "Recorder" } ] },
      { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
        "children": [ { "name": "Play", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [80, 40] },
          { "type": "Image", "color": "#336699" },
          { "type": "Button", "onClick": [ { "target": "#counter", "component": "Recorder",
                                             "method": "Count" } ] } ] } ] } ] })");
    ASSERT_TRUE(ui.test.world().LoadSceneNow("ui"));
    ui.Down({100, 100});
    ui.Up({100, 100});
    EXPECT_EQ(GameObject::Find("Counter")->GetComponent<testing_support::Recorder>()->counter, 1);
}

TEST(Toggle, FlipsOnClickAndReportsOnlyChanges) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* object = ui.MakeRect("Toggle", canvas, {300, 300}, {60, 60});
    object->AddComponent<Image>();
    auto* mark = ui.MakeRect("Check", object->transform(), {0, 0}, {10, 10})->AddComponent<Image>();
    auto* toggle = object->AddComponent<Toggle>();
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    ui.Down({300, 300});
    ui.Up({300, 300});
    toggle->SetIsOn(true); // already on: nothing reported
    ui.test.Step();
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_TRUE(mark->enabled());
    toggle->SetIsOn(false);
    ui.test.Step();
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

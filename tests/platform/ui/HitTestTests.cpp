#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

Button* MakeButton(UiFixture& ui, Canvas* canvas, const char* name, int* clicks) {
    auto* object = ui.MakeRect(name, canvas, {960, 540}, {400, 200});
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

void Tap(UiFixture& ui, Vector2 at) {
    ui.Down(at);
    ui.Up(at);
}

} // namespace

// Overlapping canvases: the higher sort order is on top whatever the creation order; a
// canvas switched off no longer takes pointers.
TEST(HitTest, TopmostCanvasBySortOrderTakesThePointer) {
    UiFixture ui;
    Canvas* top = ui.MakeCanvas("Top", 5);
    Canvas* bottom = ui.MakeCanvas("Bottom", 1);
    int topClicks = 0, bottomClicks = 0;
    MakeButton(ui, top, "TopButton", &topClicks);
    MakeButton(ui, bottom, "BottomButton", &bottomClicks);

    Tap(ui, {960, 540});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);

    top->sortOrder = 0;
    Tap(ui, {960, 540});
    EXPECT_EQ(bottomClicks, 1);

    top->sortOrder = 5;
    top->gameObject()->SetActive(false);
    Tap(ui, {960, 540});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 2);
}

// A plain image on a higher canvas blocks the button below it, and the UI reports that it
// took the pointer; a pointer where there is no UI goes to the game.
TEST(HitTest, ImagesBlockAndFreePointersGoToTheGame) {
    UiFixture ui;
    Canvas* top = ui.MakeCanvas("Top", 2);
    Canvas* bottom = ui.MakeCanvas("Bottom", 1);
    int clicks = 0;
    MakeButton(ui, bottom, "Button", &clicks);
    ui.MakeRect("Panel", top, {960, 540}, {100, 100})->AddComponent<Image>();
    auto* label = ui.MakeRect("Label", top, {1100, 540}, {100, 100})->AddComponent<Image>();
    label->raycastTarget = false;

    ui.Down({960, 540});
    EXPECT_TRUE(Input::IsPointerOverUi(1));
    ui.Up({960, 540});
    EXPECT_EQ(clicks, 0) << "the panel covers the button";

    Tap(ui, {1100, 540}); // through the label that takes no pointers
    EXPECT_EQ(clicks, 1);

    ui.Down({100, 1000});
    EXPECT_FALSE(Input::IsPointerOverUi(1));
    ui.Up({100, 1000});
}

// Within one canvas, later siblings are drawn over earlier ones and are hit first; a child
// is over its parent.
TEST(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    int first = 0, second = 0, child = 0;
    Button* a = MakeButton(ui, canvas, "First", &first);
    MakeButton(ui, canvas, "Second", &second);
    Tap(ui, {960, 540});
    EXPECT_EQ(second, 1);
    auto* inner = ui.MakeRect("Inner", a, {200, 100}, {50, 50});
    inner->AddComponent<Image>();
    inner->AddComponent<Button>()->onClick.AddListener([&] { ++child; });
    a->transform()->SetAsLastSibling();
    Tap(ui, {960, 540});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(first, 0);
}

// Keys and gamepad bound to a lever move the on-screen control itself: the value follows,
// and letting go is a release, after which a spring-back lever reports its centre.
TEST(InputBindingsOnControls, KeyboardAndGamepadMoveALever) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* object = ui.MakeRect("Lever", canvas, {960, 540}, {40, 200});
    object->AddComponent<Image>();
    auto* lever = object->AddComponent<Scrollbar>();
    lever->direction = SlideDirection::BottomToTop;
    lever->leverIndex = 0;
    lever->SetValueWithoutNotify(0.5f);
    std::vector<std::string> seen;
    lever->onValueChanged.AddListener(
        [&](float v) { seen.push_back("value " + std::to_string(v)); });
    lever->onPointerUp.AddListener([&] {
        seen.push_back("released");
        lever->SetValue(0.5f);
    });

    ui.Key("R", true); // lever 0 up
    ui.test.Step(2);   // held: no repeated reports
    ui.Key("R", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"value 1.000000", "released", "value 0.500000"}));

    seen.clear();
    Input::InjectGamepadButton("dpdown", true);
    ui.test.Step();
    EXPECT_FLOAT_EQ(lever->value, 0.0f);
    Input::InjectGamepadButton("dpdown", false);
    ui.test.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"value 0.000000", "released", "value 0.500000"}));

    // A hidden panel's lever is not moved by the keys.
    seen.clear();
    canvas->gameObject()->SetActive(false);
    ui.Key("R", true);
    ui.Key("R", false);
    EXPECT_TRUE(seen.empty());
}

// A switch bound to a key is on while the key is held; letting go is a release, after which
// the switch's own rule turns it off.
TEST(InputBindingsOnControls, KeyHoldsASwitchOn) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* object = ui.MakeRect("Switch", canvas, {500, 500}, {100, 60});
    object->AddComponent<Image>();
    auto* toggle = object->AddComponent<Scrollbar>();
    toggle->switchIndex = 0; // Space / pad "a"
    std::vector<float> seen;
    toggle->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    toggle->onPointerUp.AddListener([toggle] { toggle->SetValue(0); });
    ui.Key("Space", true);
    ui.test.Step(3);
    EXPECT_FLOAT_EQ(toggle->value, 1.0f);
    ui.Key("Space", false);
    EXPECT_EQ(seen, (std::vector<float>{1, 0}));
}

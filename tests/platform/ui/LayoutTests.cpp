#include "UiFixture.h"

#include "platform/core/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

} // namespace

// Anchors, pivot, position and size inside a 400 x 200 parent at (100, 100).
TEST(RectTransform, PlacesByAnchorsPivotPositionAndSize) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    } cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {250, 175, 100, 50}},
        {"lower left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 120, 100, 50}},
        {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {400, 250, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {110, 120, 380, 160}},
        {"stretched across, top strip",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 30},
         {100, 260, 400, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        Rect r = rect.Compute({100, 100, 400, 200});
        ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

// The canvas keeps its 1920 x 1080 layout on other screens: twice the pixels, twice the scale.
TEST(Canvas, ScalesFromTheReferenceResolution) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* box = ui.MakeRect("Box", canvas, {960, 540}, {200, 100});
    box->AddComponent<Image>();
    UiContext::Get().SetScreenSize(3840, 2160);
    UiContext::Get().Layout();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    ExpectRect(box->GetComponent<RectTransform>()->screenRect(), 1720, 980, 400, 200);
    UiContext::Get().SetScreenSize(1920, 1080);
}

// On a window of another shape the scale never grows past what keeps the whole reference
// rectangle on the screen, whichever side the canvas matches.
TEST(Canvas, ScaleKeepsTheReferenceRectangleOnTheScreen) {
    Canvas canvas;
    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f},         {3840, 2160, 2.0f},         {1024, 600, 1024.0f / 1920},
        {1920, 500, 500.0f / 1080}, {800, 1080, 800.0f / 1920}, {2560, 1080, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(canvas.ScaleFor(c.width, c.height), c.scale, 1e-4f)
            << c.width << "x" << c.height;
    // Matching the width alone would still push a low window's layout off its top and bottom.
    canvas.matchWidthOrHeight = 0;
    EXPECT_NEAR(canvas.ScaleFor(1920, 500), 500.0f / 1080, 1e-4f);
    canvas.matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas.ScaleFor(800, 1080), 800.0f / 1920, 1e-4f);
}

TEST(LayoutGroup, VerticalGroupStacksChildrenFromTheTop) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* list = ui.MakeRect("List", canvas, {500, 500}, {300, 400}); // x 350..650, y 300..700
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(ui.MakeRect("Item", list, {0, 0}, {50, 40})->GetComponent<RectTransform>());
    items[1]->gameObject()->SetActive(false); // hidden items take no room
    UiContext::Get().Layout();
    ExpectRect(items[0]->canvasRect(), 360, 640, 280, 40);
    ExpectRect(items[2]->canvasRect(), 360, 595, 280, 40);
}

TEST(LayoutGroup, GridFillsRowsAndScrollContentFitsItsItems) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* view = ui.MakeRect("View", canvas, {500, 500}, {250, 200}); // x 375..625, y 400..600
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = ui.MakeRect("Content", view, {0, 0}, {250, 0});
    auto* rect = content->GetComponent<RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = rect;
    scroll->horizontal = false;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        auto* cell = ui.MakeRect("Cell", content, {0, 0}, {10, 10});
        cell->AddComponent<Image>();
        cells.push_back(cell->GetComponent<RectTransform>());
    }
    UiContext::Get().Layout();
    // Two columns fit in 250; five cells make three rows.
    EXPECT_NEAR(rect->canvasRect().height, 320, 1e-3f);
    ExpectRect(cells[0]->canvasRect(), 375, 500, 100, 100);
    ExpectRect(cells[3]->canvasRect(), 485, 390, 100, 100);

    // Cells scrolled out of the view are clipped: a tap there is not over the UI.
    EXPECT_EQ(UiContext::Get().RaycastTop({420, 250}), nullptr);
    // Dragging up scrolls to the end and no further.
    ui.Down({500, 450});
    ui.Move({500, 800});
    ui.Up({500, 800});
    UiContext::Get().Layout();
    EXPECT_NEAR(rect->canvasRect().y, 400, 1e-3f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);
}

TEST(Text, MeasuresWithTheUiFont) {
    UiFixture ui;
    Text text;
    text.fontSize = 20;
    text.text = "Hello";
    Vector2 size = text.preferredSize();
    EXPECT_GT(size.x, 30);
    EXPECT_NEAR(size.y, 20, 1);
    text.text = "Привет";
    EXPECT_GT(text.preferredSize().x, 30) << "Cyrillic glyphs are in the atlas";
}

// A label holding bytes that are not UTF-8 (a language file in another encoding) measures,
// wraps and draws: bad bytes show as stand-in glyphs, and wrapping never stalls on them.
TEST(Text, TextsThatAreNotUtf8MeasureAndDraw) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* label = ui.MakeRect("Label", canvas, {300, 300}, {60, 200})->AddComponent<Text>();
    label->fontSize = 20;
    for (const std::string& text :
         {std::string("Caf\xE9 cr\xE8me br\xFBl\xE9"
                      "e"),
          std::string("cut \xE4\xB8"), std::string("\xE4\xB8"), std::string("\x80\xBF\xFF"),
          std::string("\xF0\x9F\x9A"), std::string("nul\0inside", 11)}) {
        SCOPED_TRACE(platform::Utf8::Valid(text));
        label->text = text;
        EXPECT_GT(label->preferredSize().x, 0);
        ui.test.Step();
    }
}

// One drawing frame of every widget runs headless and produces draw commands.
TEST(UiContext, DrawsCanvasesAndOverlaysHeadless) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    ui.MakeRect("Box", canvas, {100, 100}, {50, 50})->AddComponent<Image>();
    auto* label = ui.MakeRect("Label", canvas, {300, 300}, {200, 50})->AddComponent<Text>();
    label->text = "Line one that wraps\nLine two";
    label->alignment = TextAnchor::MiddleCenter;
    int overlayCalls = 0;
    int id = UiContext::Get().AddOverlay([&] { ++overlayCalls; });
    ui.test.Step();
    UiContext::Get().RemoveOverlay(id);
    ui.test.Step();
    EXPECT_EQ(overlayCalls, 1);
}

// A finger that presses a button in a list and then moves scrolls the list instead of
// clicking; a finger that stays put clicks.
TEST(ScrollRect, ADragThatStartsOnAButtonScrollsInsteadOfClicking) {
    UiFixture ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* view = ui.MakeRect("View", canvas, {500, 500}, {300, 200}); // y 400..600
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = ui.MakeRect("Content", view, {150, 200}, {300, 600});
    auto* contentRect = content->GetComponent<RectTransform>();
    contentRect->pivot = {0.5f, 1};
    scroll->content = contentRect;
    auto* item = ui.MakeRect("Item", content, {150, 550}, {280, 80});
    item->AddComponent<Image>();
    int clicks = 0;
    item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    UiContext::Get().Layout();
    float top = contentRect->canvasRect().yMax();
    EXPECT_NEAR(top, 600, 1e-3f);
    Vector2 onItem = item->GetComponent<RectTransform>()->screenRect().center();

    ui.Down(onItem);
    ui.Move({onItem.x + 3, onItem.y});
    ui.Up({onItem.x + 3, onItem.y});
    EXPECT_EQ(clicks, 1);
    ui.Down(onItem);
    ui.Move({onItem.x, onItem.y + 60});
    ui.Up({onItem.x, onItem.y + 60});
    EXPECT_EQ(clicks, 1) << "only the earlier tap clicked";
    UiContext::Get().Layout();
    EXPECT_NEAR(contentRect->canvasRect().yMax(), 660, 1e-3f);

    // The mouse wheel over the view scrolls it back up by one step.
    Input::InjectMouseMove({500, 500});
    Input::InjectMouseWheel({0, 1});
    ui.test.Step();
    UiContext::Get().Layout();
    EXPECT_NEAR(contentRect->canvasRect().yMax(), 620, 1e-3f);
}

// Chinese or Japanese texts ask for the CJK glyphs: with the font installed they are added to
// the atlas, without it the game warns once and goes on with the Latin and Cyrillic font.
TEST(UiContext, CjkGlyphsComeFromTheCjkFontOrFallBack) {
    UiFixture ui;
    UiContext& context = UiContext::Get();
    int version = context.fontAtlasVersion();
    context.SetCjkGlyphs(true);
    EXPECT_GT(context.fontAtlasVersion(), version) << "the renderer uploads the new atlas";
    if (!context.cjkGlyphs()) {
        EXPECT_TRUE(testing_support::TestWorld::Logged(
            LogLevel::Warning,
            "No CJK font installed (fonts-wqy-microhei); such texts show as boxes"));
    }
    EXPECT_GT(context.MeasureText("中文 text", 20).x, 0);
    ui.test.Step(); // a frame draws with the rebuilt atlas
    context.SetCjkGlyphs(false);
    EXPECT_FALSE(context.cjkGlyphs());
    EXPECT_GT(context.MeasureText("Привет", 20).x, 30);
}

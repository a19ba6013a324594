// A Chinese label drawn through OpenGL: this test needs a display (the render label runs it
// under Xvfb) and skips itself without one.
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Window.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "profile/DataFolder.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace platform;
using ZQ::Localization::LocalizationService;
using ZQ::Localization::UILocalization;

namespace {

// A shown window: the screen's pixels of a hidden one are not defined to be kept, and the UI
// draws on the screen only.
class ChineseLabelTest : public testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.vsync = false;
        std::string error;
        window = Window::Open(options, &error);
        if (!window) GTEST_SKIP() << "no display: " << error;
        renderer = GlRenderer::Create(*window, &error);
        ASSERT_TRUE(renderer) << error;
        Renderer::SetCurrent(renderer.get());
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    Text* MakeLabel(Transform* canvas, Vector2 centre) {
        auto* object = GameObject::Create("Label", canvas);
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = {150, 100};
        auto* text = object->AddComponent<Text>();
        text->fontSize = 56;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(1, 1, 1, 1);
        return text;
    }

    testing_support::TestWorld test;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

bool Lit(const Bitmap& picture, int x, int y) {
    return picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4] > 128;
}

} // namespace

// The start button's label in Chinese beside two question marks, the glyph a missing
// character is drawn with: the two must not look alike.
TEST_F(ChineseLabelTest, DrawsItsGlyphsNotTheMissingGlyphStandIn) {
    testing_support::DataFolder data;
    testing_support::UseShippedContent();
    UiContext& ui = UiContext::Get();
    ui.ReloadFonts();
    ui.SetScreenSize(320, 180);
    ui.Install(test.world());
    PlayerPrefs::SetString("localization", "Chinese");

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->referenceResolution = {320, 180};
    Text* chinese = MakeLabel(canvasObject->transform(), {80, 90});
    chinese->gameObject()->AddComponent<UILocalization>()->_key = "menu.start";
    MakeLabel(canvasObject->transform(), {240, 90})->text = "??";
    test.Step(2);
    ASSERT_EQ(chinese->text, LocalizationService::Instance()->GetTextByKey("menu.start"));
    ASSERT_EQ(chinese->text, "\xE5\xBC\x80\xE5\xA7\x8B");

    // The first drawing uploads the rebuilt font atlas; the frame after it draws with it.
    renderer->Render(test.world());
    test.Step();
    renderer->Render(test.world());
    Bitmap screen;
    ASSERT_TRUE(renderer->ReadScreen(screen));
    ASSERT_EQ(screen.width, 320);
    int litLeft = 0, litRight = 0, different = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < 160; ++x) {
            bool left = Lit(screen, x, y), right = Lit(screen, x + 160, y);
            litLeft += left;
            litRight += right;
            different += left != right;
        }
    EXPECT_GT(litLeft, 200) << "the label is drawn";
    EXPECT_GT(litRight, 100);
    // Drawn as stand-ins the two halves would match pixel for pixel.
    EXPECT_GT(different, litLeft / 3);
    ui.SetScreenSize(1920, 1080);
}

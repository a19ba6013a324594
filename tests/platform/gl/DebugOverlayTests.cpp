// The F3 overlay shows whatever the objects hold, including texts that are not UTF-8 (a
// language file saved in another encoding reaches labels as it is).
#include "platform/core/Utf8.h"
#include "platform/gl/DebugOverlay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

TEST(DebugOverlay, ShowsTextsThatAreNotUtf8WithReplacementCharacters) {
    TestWorld test;
    UiContext::Get().Install(test.world());
    auto* latin1 = test.Make<Text>("Caf\xE9");
    latin1->text = "Caf\xE9 \xE4\xB8";
    auto* longText = test.Make<Text>("Long");
    for (int i = 0; i < 40; ++i)
        longText->text += "\xE4\xB8\xAD"; // longer than a line: cut at a character

    std::vector<std::string> lines;
    ASSERT_NO_THROW(lines = DebugOverlay::FieldLines(*latin1));
    auto text = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.starts_with("text: "); });
    ASSERT_NE(text, lines.end());
    EXPECT_TRUE(text->starts_with("text: \"Caf\xEF\xBF\xBD \xEF\xBF\xBD")) << *text;
    EXPECT_TRUE(Utf8::IsValid(*text));
    for (const std::string& line : DebugOverlay::FieldLines(*longText)) {
        EXPECT_TRUE(Utf8::IsValid(line)) << line;
        EXPECT_LE(line.size(), 100u);
    }

    // Drawn with the log and the object tree, frames go on.
    DebugOverlay overlay;
    overlay.SetVisible(true);
    Log::Warning("Language file holds \xE9");
    EXPECT_NO_THROW(test.Step(2));
    EXPECT_TRUE(Utf8::IsValid(overlay.logTail().back()));
    // The UI toolkit keeps the last frame's windows: a frame without the overlay leaves the
    // shared context as the next test expects it (the draw-call counts of the GL tests).
    overlay.SetVisible(false);
    test.Step(1);
}

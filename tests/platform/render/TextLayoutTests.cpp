// World text layout: glyph quads from a font atlas laid in lines, aligned and fitted.
#include "platform/core/GameObject.h"
#include "platform/render/TextLayout.h"
#include "platform/render/WorldText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A monospaced atlas of 10-pixel cells on 20-pixel lines: every glyph advances 10, its ink
// spans x 1..9 and y 4..18 below the line's top; 'W' is twice as wide; 'é' is missing.
class FixedGlyphs final : public GlyphSource {
public:
    FixedGlyphs() {
        for (char32_t c = U'!'; c <= U'~'; ++c)
            glyphs_[c] = {10, 1, 4, 9, 18, 0.1f, 0.2f, 0.3f, 0.4f, true};
        glyphs_[U'W'] = {20, 1, 4, 19, 18, 0.5f, 0.2f, 0.7f, 0.4f, true};
        glyphs_[U' '] = {10, 0, 0, 0, 0, 0, 0, 0, 0, false};
        fallback_ = {12, 1, 2, 11, 18, 0.9f, 0.9f, 1.0f, 1.0f, true};
    }
    const FontGlyph* Find(char32_t c) const override {
        auto found = glyphs_.find(c);
        return found == glyphs_.end() ? nullptr : &found->second;
    }
    const FontGlyph* Fallback() const override { return &fallback_; }
    float lineHeight() const override { return lineHeight_; }
    int version() const override { return version_; }
    float lineHeight_ = 20;
    int version_ = 0;

private:
    std::map<char32_t, FontGlyph> glyphs_;
    FontGlyph fallback_;
};

TextLayoutOptions Options(float size, TextAlignment alignment = TextAlignment::Left,
                          TextVerticalAnchor anchor = TextVerticalAnchor::Top) {
    TextLayoutOptions options;
    options.characterSize = size;
    options.alignment = alignment;
    options.anchor = anchor;
    return options;
}

} // namespace

TEST(TextLayout, GlyphsAdvanceAlongTheLineAndBlanksOnlyAdvance) {
    FixedGlyphs glyphs;
    // One line is 2 world units high: 0.1 units per atlas pixel.
    TextLayout layout = LayoutText("AW B", glyphs, Options(2));
    ASSERT_EQ(layout.quads.size(), 3u) << "the space draws nothing";
    EXPECT_EQ(layout.lines, 1);
    EXPECT_FLOAT_EQ(layout.scale, 0.1f);
    EXPECT_FLOAT_EQ(layout.quads[0].min.x, 0.1f);
    EXPECT_FLOAT_EQ(layout.quads[1].min.x, 1.1f);
    EXPECT_FLOAT_EQ(layout.quads[1].max.x, 2.9f) << "W is two cells wide";
    EXPECT_FLOAT_EQ(layout.quads[2].min.x, 4.1f) << "after W (20) and the space (10)";
    // y up: the ink hangs 0.4..1.8 below the line's top at 0.
    EXPECT_FLOAT_EQ(layout.quads[0].max.y, -0.4f);
    EXPECT_FLOAT_EQ(layout.quads[0].min.y, -1.8f);
    // The quad's bottom takes the atlas's lower edge (v1), its top the upper (v0).
    EXPECT_FLOAT_EQ(layout.quads[0].uvMin.y, 0.4f);
    EXPECT_FLOAT_EQ(layout.quads[0].uvMax.y, 0.2f);
    EXPECT_FLOAT_EQ(layout.boundsMax.x, 5.0f);
    EXPECT_FLOAT_EQ(layout.boundsMin.y, -2.0f);
}

TEST(TextLayout, LinesBreakAtNewlinesAndAlignOnTheOrigin) {
    FixedGlyphs glyphs;
    struct Case {
        TextAlignment alignment;
        TextVerticalAnchor anchor;
        float longLeft, shortLeft; // left edge of each line's box
        float top;
    };
    // "AAAA" is 4 units wide, "AA" 2; lines 2 units high, so the block is 4 high.
    const Case cases[] = {
        {TextAlignment::Left, TextVerticalAnchor::Top, 0, 0, 0},
        {TextAlignment::Center, TextVerticalAnchor::Middle, -2, -1, 2},
        {TextAlignment::Right, TextVerticalAnchor::Bottom, -4, -2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextLayout layout = LayoutText("AAAA\nAA", glyphs, Options(2, c.alignment, c.anchor));
        EXPECT_EQ(layout.lines, 2);
        ASSERT_EQ(layout.quads.size(), 6u);
        EXPECT_FLOAT_EQ(layout.quads[0].min.x, c.longLeft + 0.1f);
        EXPECT_FLOAT_EQ(layout.quads[4].min.x, c.shortLeft + 0.1f);
        EXPECT_FLOAT_EQ(layout.quads[4].max.y, c.top - 2 - 0.4f) << "second line one lower";
        EXPECT_FLOAT_EQ(layout.boundsMin.x, c.longLeft);
        EXPECT_FLOAT_EQ(layout.boundsMax.x, c.longLeft + 4);
        EXPECT_FLOAT_EQ(layout.boundsMax.y, c.top);
        EXPECT_FLOAT_EQ(layout.boundsMin.y, c.top - 4);
    }
}

TEST(TextLayout, UnknownGlyphsShowTheFallbackAndControlsAreSkipped) {
    FixedGlyphs glyphs;
    // A language file written with CR LF leaves a carriage return at the end of each text.
    TextLayout layout = LayoutText("A\xC3\xA9"
                                   "B\r",
                                   glyphs, Options(2));
    EXPECT_EQ(layout.unknownGlyphs, 1);
    ASSERT_EQ(layout.quads.size(), 3u);
    EXPECT_FLOAT_EQ(layout.quads[1].uvMin.x, 0.9f) << "the missing-glyph mark";
    EXPECT_FLOAT_EQ(layout.quads[2].min.x, 2.3f) << "after the mark's own advance (12)";
    EXPECT_FLOAT_EQ(layout.boundsMax.x, 3.2f) << "the carriage return takes no room";

    // Broken UTF-8 is a replacement character, not a crash or a lost line.
    TextLayout broken = LayoutText("A\xFF\nB", glyphs, Options(2));
    EXPECT_EQ(broken.lines, 2);
    EXPECT_EQ(broken.unknownGlyphs, 1);

    TextLayout empty = LayoutText("", glyphs, Options(2));
    EXPECT_EQ(empty.lines, 0);
    EXPECT_TRUE(empty.quads.empty());
}

TEST(TextLayout, TextWiderThanTheBoardShrinksToFit) {
    FixedGlyphs glyphs;
    TextLayoutOptions options = Options(2, TextAlignment::Center);
    options.maxWidth = 5;
    TextLayout fitted = LayoutText("AAAAAAAAAA", glyphs, options); // 10 units at full size
    EXPECT_FLOAT_EQ(fitted.boundsMax.x - fitted.boundsMin.x, 5.0f);
    EXPECT_FLOAT_EQ(fitted.boundsMax.y - fitted.boundsMin.y, 1.0f) << "scaled as a whole";
    TextLayout narrow = LayoutText("AA", glyphs, options);
    EXPECT_FLOAT_EQ(narrow.scale, 0.1f) << "text that fits keeps its size";
}

TEST(WorldText, LaysOutAgainWhenItsTextSettingsOrGlyphsChange) {
    TestWorld test;
    FixedGlyphs glyphs;
    WorldText::SetGlyphSource(&glyphs);
    auto* text = GameObject::Create("Sign")->AddComponent<WorldText>();
    text->characterSize = 2;
    text->alignment = TextAlignment::Left;
    text->SetText("AB");
    EXPECT_EQ(text->layout().quads.size(), 2u);
    text->SetText("ABC");
    EXPECT_EQ(text->layout().quads.size(), 3u);
    text->characterSize = 4;
    EXPECT_FLOAT_EQ(text->layout().boundsMax.x, 6.0f);
    // The atlas built again at twice the size: the same text keeps its world size.
    glyphs.lineHeight_ = 40;
    EXPECT_FLOAT_EQ(text->layout().boundsMax.x, 6.0f) << "kept from before the rebuild";
    glyphs.version_ = 1;
    EXPECT_FLOAT_EQ(text->layout().boundsMax.x, 3.0f) << "laid out with the new glyphs";
    EXPECT_EQ(&WorldText::glyphSource(), &glyphs);
    WorldText::SetGlyphSource(nullptr);
    EXPECT_NE(&WorldText::glyphSource(), &glyphs);
}

TEST(WorldText, UsesTheUiFontsAtlas) {
    TestWorld test;
    auto* text = GameObject::Create("Sign")->AddComponent<WorldText>();
    text->characterSize = 1;
    text->SetText("Depot 1");
    const TextLayout& layout = text->layout();
    EXPECT_EQ(layout.quads.size(), 6u);
    EXPECT_EQ(layout.unknownGlyphs, 0);
    EXPECT_NEAR(layout.boundsMax.y - layout.boundsMin.y, 1.0f, 1e-4f);
    for (const TextQuad& quad : layout.quads) {
        EXPECT_LT(quad.min.x, quad.max.x);
        EXPECT_GE(quad.uvMin.x, 0.0f);
        EXPECT_LE(quad.uvMax.x, 1.0f);
    }
    text->SetText("\u2190"); // an arrow: outside the atlas's ranges
    EXPECT_EQ(text->layout().unknownGlyphs, 1);
}

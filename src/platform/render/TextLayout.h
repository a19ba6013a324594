#pragma once

#include "platform/core/Enum.h"
#include "platform/math/Vector2.h"

#include <string_view>
#include <vector>

namespace platform {

GW_ENUM(TextAlignment, Left, Center, Right)
GW_ENUM(TextVerticalAnchor, Top, Middle, Bottom)

/// One glyph of a font atlas, in the atlas's pixels: the quad is placed relative to the pen
/// on the line's top edge, y down (as fonts are rasterised); uv are the atlas coordinates of
/// the quad's corners (0..1, v down).
struct FontGlyph {
    float advance = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = true; ///< false for blanks (space), which only advance
};

/// Where glyphs come from: the UI's font atlas in the game, a fixed table in tests.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// The glyph of a character, or null when the atlas has none.
    virtual const FontGlyph* Find(char32_t codePoint) const = 0;
    /// What stands in for a character the atlas lacks (the font's missing-glyph mark).
    virtual const FontGlyph* Fallback() const = 0;
    /// The height of one line in atlas pixels.
    virtual float lineHeight() const = 0;
    /// Changes whenever the glyphs do (the atlas was built again): layouts are made anew.
    virtual int version() const { return 0; }
};

struct TextLayoutOptions {
    float characterSize = 1; ///< height of one line, world units
    float lineSpacing = 1;   ///< lines apart, in line heights
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAnchor anchor = TextVerticalAnchor::Middle;
    /// When above zero, text wider than this (world units) is scaled down as a whole to fit:
    /// a long name in one language still fits the board made for the other.
    float maxWidth = 0;
};

/// A laid-out glyph: its quad in the text's plane (x right, y up, world units) and the atlas
/// coordinates of its corners.
struct TextQuad {
    Vector2 min, max;
    Vector2 uvMin, uvMax; ///< at min and at max
};

struct TextLayout {
    std::vector<TextQuad> quads;  ///< one per visible glyph
    Vector2 boundsMin, boundsMax; ///< the box of the lines' advances and heights
    int lines = 0;
    int unknownGlyphs = 0; ///< characters drawn with the fallback mark
    float scale = 0;       ///< world units per atlas pixel, after fitting maxWidth
};

/// Lays a UTF-8 text out in lines at '\n', each aligned on the origin as the options say. Carriage
/// returns and other control characters are skipped; a tab advances as four spaces.
TextLayout LayoutText(std::string_view text, const GlyphSource& glyphs,
                      const TextLayoutOptions& options);

} // namespace platform

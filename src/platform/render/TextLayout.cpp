/*
 * Turns a UTF-8 text into textured quads in two passes. The first splits it into lines and
 * measures them in atlas pixels; only then is the widest line known, and with it the scale that
 * fits maxWidth. The second pass places each line around the origin and turns its visible glyphs
 * into quads in world units. The quads hold copies of the glyph data, so the result does not
 * depend on the GlyphSource afterwards.
 */
#include "platform/render/TextLayout.h"

#include "platform/core/Utf8.h"

#include <algorithm>

namespace platform {

namespace {

// The pointer belongs to the GlyphSource and has to stay valid until LayoutText returns.
struct LineGlyph {
    const FontGlyph* glyph;
    float penX; ///< atlas pixels from the line's start
};

struct Line {
    std::vector<LineGlyph> glyphs;
    float width = 0; ///< atlas pixels
};

} // namespace

TextLayout LayoutText(std::string_view text, const GlyphSource& glyphs,
                      const TextLayoutOptions& options) {
    TextLayout layout;
    // The line height divides the character size below, so it is kept at 1 or more.
    const float lineHeight = std::max(glyphs.lineHeight(), 1.0f);
    const FontGlyph* space = glyphs.Find(U' ');
    const float spaceAdvance = space ? space->advance : lineHeight * 0.3f;

    std::vector<Line> lines(1);
    for (size_t at = 0; at < text.size();) {
        // Decode moves the position on; the loop has no step of its own.
        char32_t c = Utf8::Decode(text, at);
        Line& line = lines.back();
        if (c == U'\n') {
            // Adding a line may move the vector's contents, so the line reference must not be used
            // after this.
            lines.emplace_back();
            continue;
        }
        if (c == U'\t') {
            line.width += spaceAdvance * 4;
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue; // carriage returns and other controls
        const FontGlyph* glyph = glyphs.Find(c);
        if (!glyph) {
            glyph = glyphs.Fallback();
            // The character counts as unknown even when there is no fallback either; it then takes
            // no room.
            ++layout.unknownGlyphs;
            if (!glyph) continue;
        }
        line.glyphs.push_back({glyph, line.width});
        line.width += glyph->advance;
    }
    // An empty text has no lines, while a text ending in a line break has an empty last line that
    // counts towards the height.
    if (text.empty()) lines.clear();
    layout.lines = static_cast<int>(lines.size());
    if (lines.empty()) return layout;

    float widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    float scale = options.characterSize / lineHeight;
    // With line height 20 and character size 1 the scale is 0.05; a line of 400 pixels is 20 units
    // wide, so a maxWidth of 10 halves the scale. A widest line of 0 never gets to the division.
    if (options.maxWidth > 0 && widest * scale > options.maxWidth)
        scale = options.maxWidth / widest;
    layout.scale = scale;

    const float step = lineHeight * std::max(options.lineSpacing, 0.0f) * scale;
    // The last line adds its full height, not a step: three lines of height 1 at spacing 1.5 make
    // 1 + 2 * 1.5 = 4.
    const float blockHeight = lineHeight * scale + step * static_cast<float>(lines.size() - 1);
    float top = 0; // y of the first line's top edge
    switch (options.anchor) {
    case TextVerticalAnchor::Top:
        top = 0;
        break;
    case TextVerticalAnchor::Middle:
        top = blockHeight / 2;
        break;
    case TextVerticalAnchor::Bottom:
        top = blockHeight;
        break;
    }
    float boxLeft = 0;
    switch (options.alignment) {
    case TextAlignment::Left:
        boxLeft = 0;
        break;
    case TextAlignment::Center:
        boxLeft = -widest * scale / 2;
        break;
    case TextAlignment::Right:
        boxLeft = -widest * scale;
        break;
    }
    layout.boundsMin = Vector2(boxLeft, top - blockHeight);
    layout.boundsMax = Vector2(boxLeft + widest * scale, top);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float lineTop = top - step * static_cast<float>(i);
        // Each line is aligned by its own width, while the bounds above use the widest.
        float left = 0;
        switch (options.alignment) {
        case TextAlignment::Left:
            left = 0;
            break;
        case TextAlignment::Center:
            left = -line.width * scale / 2;
            break;
        case TextAlignment::Right:
            left = -line.width * scale;
            break;
        }
        for (const LineGlyph& g : line.glyphs) {
            const FontGlyph& f = *g.glyph;
            if (!f.visible || f.x1 <= f.x0 || f.y1 <= f.y0) continue;
            TextQuad quad;
            // Glyph y runs down and world y up, so y1 gives the bottom edge: with the line top at
            // 1 and scale 0.05, y0 4 and y1 16 span 0.2 to 0.8.
            quad.min = Vector2(left + (g.penX + f.x0) * scale, lineTop - f.y1 * scale);
            quad.max = Vector2(left + (g.penX + f.x1) * scale, lineTop - f.y0 * scale);
            // The quad's bottom edge (min.y) is the glyph's lower edge, v1 in the atlas.
            quad.uvMin = Vector2(f.u0, f.v1);
            quad.uvMax = Vector2(f.u1, f.v0);
            layout.quads.push_back(quad);
        }
    }
    return layout;
}

} // namespace platform

/*
 * Serves glyph boxes, advances and texture coordinates from the first font of the ImGui atlas,
 * copying each glyph into a cache when it is first found. Find, Fallback and lineHeight all pass
 * through Refresh, which drops the cached state when the atlas version changes, so a returned
 * pointer holds only until the first such call after a change.
 */
#include "platform/render/internal/UiAtlasGlyphs.h"

#include "platform/ui/UiContext.h"

#include <imgui.h>

namespace platform {

namespace {

ImFont* AtlasFont() {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    return atlas->Fonts.empty() ? nullptr : atlas->Fonts[0];
}

FontGlyph FromAtlas(const ImFontGlyph& g) {
    FontGlyph out;
    out.advance = g.AdvanceX;
    out.x0 = g.X0;
    out.y0 = g.Y0;
    out.x1 = g.X1;
    out.y1 = g.Y1;
    out.u0 = g.U0;
    out.v0 = g.V0;
    out.u1 = g.U1;
    out.v1 = g.V1;
    out.visible = g.Visible != 0;
    return out;
}

} // namespace

const UiAtlasGlyphs& UiAtlasGlyphs::Get() {
    static UiAtlasGlyphs glyphs;
    return glyphs;
}

int UiAtlasGlyphs::version() const { return UiContext::Get().fontAtlasVersion(); }

void UiAtlasGlyphs::Refresh() const {
    int current = version();
    if (current == version_) return;
    version_ = current;
    glyphs_.clear();
    hasFallback_ = false;
    ImFont* font = AtlasFont();
    lineHeight_ = font ? font->FontSize : 1;
    if (font && font->FallbackGlyph) {
        fallback_ = FromAtlas(*font->FallbackGlyph);
        hasFallback_ = true;
    }
}

const FontGlyph* UiAtlasGlyphs::Find(char32_t codePoint) const {
    Refresh();
    if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) return &found->second;
    ImFont* font = AtlasFont();
    // ImWchar may be 16 bits wide; without this bound the cast below would cut a larger code point
    // down to some other character.
    if (!font || codePoint > IM_UNICODE_CODEPOINT_MAX) return nullptr;
    const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(codePoint));
    if (!glyph) return nullptr;
    // An unordered_map does not move its elements when it grows, so this pointer outlives later
    // insertions.
    return &glyphs_.emplace(codePoint, FromAtlas(*glyph)).first->second;
}

const FontGlyph* UiAtlasGlyphs::Fallback() const {
    Refresh();
    return hasFallback_ ? &fallback_ : nullptr;
}

float UiAtlasGlyphs::lineHeight() const {
    Refresh();
    return lineHeight_;
}

} // namespace platform

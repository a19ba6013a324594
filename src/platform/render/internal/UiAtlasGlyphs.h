#pragma once

// Private to the render module: the UI font's atlas as a glyph source for world text.

#include "platform/render/TextLayout.h"

#include <unordered_map>

namespace platform {

class UiAtlasGlyphs final : public GlyphSource {
public:
    static const UiAtlasGlyphs& Get();

    const FontGlyph* Find(char32_t codePoint) const override;
    const FontGlyph* Fallback() const override;
    float lineHeight() const override;
    int version() const override;

private:
    void Refresh() const;
    mutable int version_ = -1;
    mutable std::unordered_map<char32_t, FontGlyph> glyphs_;
    mutable FontGlyph fallback_;
    mutable bool hasFallback_ = false;
    mutable float lineHeight_ = 1;
};

} // namespace platform

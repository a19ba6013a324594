/*
 * Keeps a laid-out copy of a text component's glyphs and remakes it only when something that
 * shapes it has changed. While enabled, a component is listed in EnabledSet. Glyphs come from one
 * source shared by all components: the one chosen with SetGlyphSource, or the UI atlas when none
 * is.
 */
#include "platform/render/WorldText.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledSet.h"
#include "platform/render/internal/UiAtlasGlyphs.h"

namespace platform {

GW_REFLECT(WorldText) {
    t.Field("text", &WorldText::text);
    t.Field("color", &WorldText::color);
    t.Field("characterSize", &WorldText::characterSize);
    t.Field("lineSpacing", &WorldText::lineSpacing);
    t.Field("alignment", &WorldText::alignment);
    t.Field("anchor", &WorldText::anchor);
    t.Field("maxWidth", &WorldText::maxWidth);
    t.Field("lit", &WorldText::lit);
    t.Field("doubleSided", &WorldText::doubleSided);
    t.Field("backDepth", &WorldText::backDepth);
    t.Field("fadeDistance", &WorldText::fadeDistance);
}

namespace {
// Returns a reference to the static pointer itself, so that SetGlyphSource can assign through it.
const GlyphSource*& ChosenSource() {
    static const GlyphSource* source = nullptr;
    return source;
}
} // namespace

void WorldText::SetGlyphSource(const GlyphSource* source) { ChosenSource() = source; }

const GlyphSource& WorldText::glyphSource() {
    const GlyphSource* chosen = ChosenSource();
    return chosen ? *chosen : UiAtlasGlyphs::Get();
}

void WorldText::OnEnable() { EnabledSet<WorldText>::Add(this); }
void WorldText::OnDisable() { EnabledSet<WorldText>::Remove(this); }

// The fields are public and may be written at any time, so each call compares them with the key of
// the last layout. Colour, lighting and fading are not compared, as they are not passed to
// LayoutText. The returned reference is to a member that the next new layout overwrites.
const TextLayout& WorldText::layout() const {
    const GlyphSource& source = glyphSource();
    TextLayoutOptions options;
    options.characterSize = characterSize;
    options.lineSpacing = lineSpacing;
    options.alignment = alignment;
    options.anchor = anchor;
    options.maxWidth = maxWidth;
    const int version = source.version();
    const Key& k = laidOut_;
    if (k.source == &source && k.version == version && k.text == text &&
        k.options.characterSize == options.characterSize &&
        k.options.lineSpacing == options.lineSpacing && k.options.alignment == options.alignment &&
        k.options.anchor == options.anchor && k.options.maxWidth == options.maxWidth)
        return layout_;
    layout_ = LayoutText(text, source, options);
    // The source's address and version are both kept, since two sources may report the same
    // version number.
    laidOut_ = Key{text, options, &source, version};
    return layout_;
}

Matrix4x4 WorldText::localToWorld() const { return transform()->localToWorldMatrix(); }

} // namespace platform

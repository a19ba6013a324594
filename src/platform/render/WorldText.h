#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/TextLayout.h"

#include <string>

namespace platform {

/// Text standing in the world: painted letters on a sign, drawn from the UI font's atlas
/// with the scene's camera, depth-tested, lit by the sun and fogged like the meshes around it.
///
/// The text lies in the object's local XY plane (x to the right, y up) and reads for a
/// viewer looking along the object's forward (+z): its face is the -z side, so a text put
/// just in front of a board's face, turned as the board, reads the same way as the board.
/// Seen from behind it is not drawn, unless `doubleSided` adds a second, unmirrored copy
/// `backDepth` behind it (both faces of a blade that points somewhere).
class WorldText : public Behaviour {
    GW_OBJECT(WorldText, Behaviour)
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 0.5f; ///< height of a line, world units
    float lineSpacing = 1;      ///< lines apart, in line heights
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAnchor anchor = TextVerticalAnchor::Middle;
    float maxWidth = 0; ///< when above zero, wider text is scaled down to fit (world units)
    bool lit = true;    ///< shaded by the sun and the ambient light, as paint is
    bool doubleSided = false;
    float backDepth = 0.05f; ///< how far behind the face the back copy lies
    /// Beyond this distance from the camera the text is not drawn; it fades out over the
    /// last fifth, so that letters too small to read do not shimmer (0: always drawn).
    float fadeDistance = 160;

    void SetText(const std::string& value) { text = value; }
    /// The laid-out glyphs, made again when the text, its settings or the atlas changed.
    const TextLayout& layout() const;
    /// The text's plane in the world: local quad corners (x, y, 0) times this.
    Matrix4x4 localToWorld() const;

    /// Where glyphs come from; null restores the UI font's atlas.
    static void SetGlyphSource(const GlyphSource* source);
    static const GlyphSource& glyphSource();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Key {
        std::string text;
        TextLayoutOptions options;
        const GlyphSource* source = nullptr;
        int version = -1;
    };
    mutable Key laidOut_;
    mutable TextLayout layout_;
};

} // namespace platform

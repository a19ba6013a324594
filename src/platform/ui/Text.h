#pragma once

#include "platform/core/Enum.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

#include <string>

namespace platform {

GW_ENUM(HorizontalWrapMode, Wrap, Overflow)

/// A text in the UI font: size in canvas units, colour, alignment in its rectangle, and
/// word wrapping at the rectangle's width (or one line per line break with Overflow).
class Text : public Graphic {
    GW_OBJECT(Text, Graphic)
public:
    std::string text;
    int fontSize = 14; ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;

    void SetText(const std::string& value) { text = value; }
    /// The size of the text unwrapped, in canvas units (layout groups use it).
    Vector2 preferredSize() const;

    Text() { raycastTarget = false; }
};

} // namespace platform

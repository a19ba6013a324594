/*
 * Registers the text's fields for reflection and measures its size through the shared UiContext.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflect.h"
#include "platform/ui/UiContext.h"

namespace platform {

GW_REFLECT(Text) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Method("SetText", &Text::SetText);
}

Vector2 Text::preferredSize() const {
    // The wrap width stays at its default of -1, so only line breaks split the text.
    return UiContext::Get().MeasureText(text, static_cast<float>(fontSize));
}

} // namespace platform

/*
 * Multiplies a graphic's own colour by its control's tint, channel by channel, and registers its
 * reflected fields.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

} // namespace platform

/*
 * Places the fill and handle by rewriting their anchors along the slider's axis, and adds
 * whole-number rounding to the base class's constraint.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Reflect.h"

#include <cmath>

namespace platform {

GW_REFLECT(Slider) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("fillRect", &Slider::fillRect);
}

float Slider::Constrain(float newValue) const {
    float constrained = ValueControl::Constrain(newValue);
    return wholeNumbers ? std::round(constrained) : constrained;
}

void Slider::UpdateVisuals() {
    int axis = horizontal() ? 0 : 1;
    float t = normalizedValue();
    // Reversed, a normalized value of 0.25 gives t = 0.75: the handle sits at 0.75 and the fill
    // spans 0.75 to 1.
    if (reversed()) t = 1 - t;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed() ? t : 0.0f;
        fill->anchorMax[axis] = reversed() ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = t;
        handle->anchorMax[axis] = t;
    }
}

} // namespace platform

/*
 * Snaps the value to steps and places the handle along the track through its anchors.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/core/Reflect.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(Scrollbar) {
    t.Field("size", &Scrollbar::size);
    t.Field("numberOfSteps", &Scrollbar::numberOfSteps);
}

float Scrollbar::Constrain(float newValue) const {
    float constrained = ValueControl::Constrain(newValue);
    if (numberOfSteps > 1) {
        // N positions have N - 1 gaps: with 5 steps, 0.3 becomes 1.2, rounds to 1 and gives 0.25.
        float steps = static_cast<float>(numberOfSteps - 1);
        constrained = std::round(constrained * steps) / steps;
    }
    return constrained;
}

float Scrollbar::handleFraction() const { return std::clamp(size, 0.0f, 1.0f); }

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    int axis = horizontal() ? 0 : 1;
    float t = normalizedValue();
    if (reversed()) t = 1 - t;
    float covered = handleFraction();
    // The handle travels only the uncovered part: covering 0.2, at 0.5 it spans 0.4 to 0.6.
    float start = t * (1 - covered);
    handle->anchorMin[axis] = start;
    handle->anchorMax[axis] = start + covered;
}

} // namespace platform

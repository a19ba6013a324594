#pragma once

#include "platform/ui/ValueControl.h"

#include <algorithm>

namespace platform {

/// A value between minValue and maxValue set by dragging along the control; the fill
/// rectangle grows with the value and the handle sits at it.
class Slider : public ValueControl {
    GW_OBJECT(Slider, ValueControl)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;

    float minimum() const override { return std::min(minValue, maxValue); }
    float maximum() const override { return std::max(minValue, maxValue); }
    void UpdateVisuals() override;

protected:
    float Constrain(float newValue) const override;
};

} // namespace platform

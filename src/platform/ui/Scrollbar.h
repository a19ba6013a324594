#pragma once

#include "platform/ui/ValueControl.h"

namespace platform {

/// A value 0..1 set by dragging a handle that covers `size` of the track; with
/// numberOfSteps above 1 the value snaps to that many evenly spaced positions. Used as the
/// scroll control of a ScrollRect and as on-screen levers and switches.
class Scrollbar : public ValueControl {
    GW_OBJECT(Scrollbar, ValueControl)
public:
    float size = 0.2f; ///< fraction of the track the handle covers
    int numberOfSteps = 0;

    void UpdateVisuals() override;

protected:
    float Constrain(float newValue) const override;
    float handleFraction() const override;
};

} // namespace platform

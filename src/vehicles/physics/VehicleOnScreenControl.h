#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// An on-screen button of the driving controls (handbrake, boost): its input is 1 while it is
/// pressed and 0 otherwise. Code presses and releases it by simulation (the handbrake routine).
class VehicleOnScreenControl : public platform::Behaviour {
    GW_OBJECT(VehicleOnScreenControl, platform::Behaviour)
public:
    float input = 0; ///< 0..1, read by the car controller every physics step
    bool pressing = false;

    void SimulatePress() {
        pressing = true;
        input = 1;
    }
    void SimulateRelease() {
        pressing = false;
        input = 0;
    }
};

} // namespace Construction

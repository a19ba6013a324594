#pragma once

#include "base/PlatformFwd.h"
#include "vehicles/DrivingMode.h"

namespace Construction {

/// A working machine stands still as a fixed base for its joints: its body is kinematic
/// exactly in `WorkMode`, and moved by physics in `DriveMode`.
class WorkModeHold {
public:
    /// Registers, on the `Car` of the machine's object (if it has one), the mode-change
    /// reaction that sets the kinematic flag of that object's body. The reaction holds the
    /// machine weakly: once the machine is gone it does nothing. Returns false without a Car.
    static bool Register(platform::Behaviour& machine);

    /// Kinematic in `WorkMode`, dynamic in `DriveMode`; nothing without a body.
    static void Apply(platform::Rigidbody* body, DrivingMode mode);
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// The operations both excavator controllers offer alike, written once. A controller derives
/// from ExcavatorOperations<itself> and names the fields these read alike
/// (`playHydraulicSound`, `leftTrack`, `rightTrack`, `hydraulicSound`); scene data may call the
/// belt and sound operations by name on either controller.
template <class Controller> class ExcavatorOperations {
public:
    /// Turns a joint about its local z axis within [min, max] at `speed` degrees per second
    /// while `axisValue` is past the dead zone; sets `playHydraulicSound` when it moved.
    void ApllyRotationTransform(float axisValue, platform::Transform* joint, float min, float max,
                                float speed);
    /// One frame of belt animation.
    void ApllyTrackOffset();
    /// Plays or stops the hydraulic noise.
    void HydraulicSound(bool enable);

protected:
    /// The machine's body, if it has one.
    platform::Rigidbody* Body() const;

private:
    Controller& Self() { return static_cast<Controller&>(*this); }
    const Controller& Self() const { return static_cast<const Controller&>(*this); }
};

} // namespace Construction

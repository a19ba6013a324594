#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"

#include <cstdint>
#include <vector>

namespace Construction {

/// One leg of a scripted path: the points a mover passes through, in order.
struct MoverSegment {
    std::vector<platform::Vector3> waypoints; ///< m, in the space of the mover's parent

    static void Reflect(platform::TypeBuilder<MoverSegment>& t) {
        t.Field("waypoints", &MoverSegment::waypoints);
    }
};

/// Drives a test body through the work zones without a vehicle: each Go() sends it along the
/// next segment of its path at a steady speed. The body moves by MovePosition in the fixed
/// step, so a kinematic body sweeps through trigger volumes and touches solids on the way,
/// and zones see it enter, stay and leave as they would a machine.
class ScenarioMover : public platform::Behaviour {
    GW_OBJECT(ScenarioMover, platform::Behaviour)
public:
    std::vector<MoverSegment> segments;
    float speed = 4; ///< m/s along the path

    /// Starts the next segment; the first call starts the first one.
    void Go();
    /// Halts where the body is; the segment in progress is abandoned.
    void Stop();
    bool IsMoving() const { return moving_; }
    /// Segments started so far.
    int32_t SegmentsStarted() const { return nextSegment_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    platform::Vector3 WorldPoint(const platform::Vector3& point) const;

    platform::Ref<platform::Rigidbody> body_; // on this object, found on Awake
    int32_t nextSegment_ = 0;
    size_t nextWaypoint_ = 0;
    bool moving_ = false;
    platform::Vector3 position_; // the position commanded in the last step
};

} // namespace Construction

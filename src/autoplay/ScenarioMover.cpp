/*
 * Carries a rigidbody along authored waypoint lists, one list for each accepted Go. Go checks that
 * a run is possible, counts the segment as started and arms the motion. FixedUpdate then advances
 * a commanded position along the waypoints and hands it to the body, until the last waypoint or
 * Stop clears the moving flag. Since the counter is raised at the start, the running segment sits
 * at nextSegment_ - 1.
 */
#include "autoplay/ScenarioMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(ScenarioMover) {
    t.Field("segments", &ScenarioMover::segments);
    t.Field("speed", &ScenarioMover::speed);
    t.Method("Go", &ScenarioMover::Go);
    t.Method("Stop", &ScenarioMover::Stop);
}

void ScenarioMover::Awake() {
    body_ = GetComponent<platform::Rigidbody>();
    if (!body_)
        platform::Log::Error("ScenarioMover " + gameObject()->name +
                             " has no Rigidbody: zones only see bodies that move");
}

// Called afresh in each fixed step, so a parent that moves during a leg carries the remaining
// waypoints with it.
platform::Vector3 ScenarioMover::WorldPoint(const platform::Vector3& point) const {
    platform::Transform* parent = transform()->parent();
    return parent ? parent->TransformPoint(point) : point;
}

void ScenarioMover::Go() {
    const std::string& name = gameObject()->name;
    if (!body_) {
        platform::Log::Error("ScenarioMover " + name + " cannot move without a Rigidbody");
        return;
    }
    if (moving_) {
        // A second call while a leg runs would skip points the zones are waiting for.
        platform::Log::Warning("ScenarioMover " + name + " is still moving; Go ignored");
        return;
    }
    if (nextSegment_ >= static_cast<int32_t>(segments.size())) {
        platform::Log::Warning("ScenarioMover " + name + " has no segment left; Go ignored");
        return;
    }
    if (speed <= 0) {
        platform::Log::Error("ScenarioMover " + name + " has no positive speed");
        return;
    }
    platform::Log::Info("ScenarioMover " + name + " sets off on segment " +
                        std::to_string(nextSegment_ + 1) + " of " +
                        std::to_string(segments.size()));
    // Counting at the start means a segment halted by Stop is not resumed: the next Go takes the
    // one after it.
    ++nextSegment_;
    nextWaypoint_ = 0;
    // The leg to the first waypoint begins wherever the object stands now, so a new segment does
    // not jump.
    position_ = transform()->position();
    moving_ = true;
}

void ScenarioMover::Stop() { moving_ = false; }

void ScenarioMover::FixedUpdate() {
    if (!moving_) return;
    platform::Rigidbody* body = body_.get();
    // The body may be removed, or the path edited, while a leg runs: the mover then stops.
    if (!body || nextSegment_ > static_cast<int32_t>(segments.size())) {
        moving_ = false;
        return;
    }
    const MoverSegment& segment = segments[nextSegment_ - 1];
    // The distance this step may cover. At 4 m/s and a 0.02 s step it is 0.08 m; with a corner
    // 0.03 m away, the remaining 0.05 m is spent beyond it.
    float budget = speed * platform::Time::fixedDeltaTime();
    // Corners within one step are taken in that step, so the pace along the path stays even.
    while (nextWaypoint_ < segment.waypoints.size()) {
        const platform::Vector3 target = WorldPoint(segment.waypoints[nextWaypoint_]);
        const float left = platform::Vector3::Distance(position_, target);
        // A waypoint exactly at the budget counts as reached, and a duplicate waypoint costs no
        // distance.
        if (left > budget) {
            position_ = platform::Vector3::MoveTowards(position_, target, budget);
            break;
        }
        position_ = target;
        budget -= left;
        ++nextWaypoint_;
    }
    body->MovePosition(position_);
    // Also true at once for a segment without waypoints, which ends in its first step.
    if (nextWaypoint_ >= segment.waypoints.size()) {
        moving_ = false;
        platform::Log::Info("ScenarioMover " + gameObject()->name +
                            " arrived at the end of segment " + std::to_string(nextSegment_));
    }
}

} // namespace Construction

/*
 * Works out where the work view looks, how far off it stands and how steeply it looks down. Pivot
 * and FitDistance put the goal through the same reach test, so the point and the distance agree on
 * whether it counts. ClearPitch then raises the pitch in steps, asking Blocked at each try while
 * pivot and distance stay fixed. Nothing is kept between calls.
 */
#include "cameras/WorkFraming.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace Construction {

namespace {

/// A goal within reach of the tool, or null.
const platform::Vector3* NearGoal(const platform::Vector3& tool, const platform::Vector3* goal) {
    if (!goal) return nullptr;
    platform::Vector3 apart = *goal - tool;
    // Height is left out of the reach: a goal 29 m away and 20 m lower still counts as near.
    apart.y = 0;
    return apart.magnitude() <= WorkFraming::GoalReach ? goal : nullptr;
}

} // namespace

platform::Vector3 WorkFraming::Pivot(const platform::Vector3& tool, const platform::Vector3* goal) {
    const platform::Vector3* near = NearGoal(tool, goal);
    return near ? (tool + *near) * 0.5f : tool;
}

float WorkFraming::FitDistance(const platform::Vector3& tool, const platform::Vector3* goal,
                               float fieldOfView) {
    const platform::Vector3* near = NearGoal(tool, goal);
    float radius = (near ? (*near - tool).magnitude() * 0.5f : 0.0f) + ViewMargin;
    // The half angle stays within 5 to 85 degrees, which keeps the sine below well away from zero.
    float half = std::clamp(fieldOfView, 10.0f, 170.0f) * 0.5f * 3.14159265f / 180.0f;
    // Sine, not tangent, because the sphere round the pivot must touch the edges of the view: 10 m
    // apart at 60 degrees gives 7.5 / 0.5 = 15 m.
    return radius / std::sin(half);
}

bool WorkFraming::Blocked(platform::Transform* vehicle, const platform::Vector3& pivot,
                          const platform::Vector3& back, float distance) {
    if (!vehicle) return false;
    platform::Vector3 camera = pivot + back * distance;
    for (auto* collider : vehicle->gameObject()->GetComponentsInChildren<platform::Collider>()) {
        if (collider->isTrigger || !collider->isActiveAndEnabled()) continue;
        // A ray that starts inside a shape does not see it: the camera's own spot is checked
        // against the shape's bounds, its line of sight by the ray.
        if (collider->bounds().Contains(camera)) return true;
    }
    for (const platform::RaycastHit& hit :
         platform::Physics::RaycastAll(pivot, back, distance, platform::Physics::kAllLayers,
                                       platform::QueryTriggerInteraction::Ignore))
        if (hit.collider && hit.collider->transform()->IsChildOf(vehicle)) return true;
    constexpr float above = 200;
    // The ray ends GroundClearance below the camera, so ground further down gives no hit and does
    // not block.
    for (const platform::RaycastHit& hit : platform::Physics::RaycastAll(
             camera + platform::Vector3::up() * above, platform::Vector3::down(),
             above + GroundClearance, platform::Physics::kAllLayers,
             platform::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || hit.collider->transform()->IsChildOf(vehicle)) continue;
        // The first surface from above is the ground (or scenery standing on it).
        return hit.point.y + GroundClearance > camera.y;
    }
    return false;
}

float WorkFraming::ClearPitch(platform::Transform* vehicle, const platform::Vector3& pivot,
                              float yaw, float pitch, float distance, float maxPitch) {
    auto back = [yaw](float p) {
        return platform::Quaternion::Euler(p, yaw, 0) * platform::Vector3(0, 0, -1);
    };
    pitch = std::max(pitch, std::min(MinPitch, maxPitch));
    // The last step is cut short so that the limit itself is tried: from 68 with a limit of 80,
    // the tries are 68, 73, 78 and 80.
    for (float p = pitch;; p = std::min(p + PitchStep, maxPitch)) {
        if (!Blocked(vehicle, pivot, back(p), distance)) return p;
        if (p >= maxPitch) return pitch;
    }
}

} // namespace Construction

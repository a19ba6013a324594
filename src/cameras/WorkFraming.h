#pragma once

#include "base/PlatformFwd.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// How the orbit view frames a machine at work: it looks at the working point of the tool (or
/// midway between the tool and the goal it works towards), stands far enough away that both
/// fit in the view, and looks at the tool over the machine rather than through it.
class WorkFraming {
public:
    /// Metres between tool and goal beyond which the goal is left to the guide arrow and only
    /// the tool is framed (a far goal would push the camera too far from the tool).
    static constexpr float GoalReach = 30;
    /// Metres kept free in the view round the tool and the goal.
    static constexpr float ViewMargin = 2.5f;
    /// Degrees the pitch is raised per try while the machine hides the tool.
    static constexpr float PitchStep = 5;
    /// Lowest pitch of the work view, degrees: a level view from a pit's floor sees the wall.
    static constexpr float MinPitch = 20;
    /// Metres the camera keeps above the ground under it.
    static constexpr float GroundClearance = 1.5f;

    /// The point looked at: the tool, or midway to a goal within GoalReach (`goal` may be
    /// null).
    static platform::Vector3 Pivot(const platform::Vector3& tool, const platform::Vector3* goal);
    /// The smallest distance from the pivot at which tool and goal (with ViewMargin round
    /// each) fit in a view of the given vertical field of view, in degrees.
    static float FitDistance(const platform::Vector3& tool, const platform::Vector3* goal,
                             float fieldOfView);
    /// Whether a solid collider of the vehicle's hierarchy lies on the line from the pivot
    /// `distance` along `back`, or holds the camera's spot, or the camera's spot is less than
    /// GroundClearance above the ground (any other solid surface under it).
    static bool Blocked(platform::Transform* vehicle, const platform::Vector3& pivot,
                        const platform::Vector3& back, float distance);
    /// The pitch to show: `pitch` (at least MinPitch) itself when the line from the camera to the
    /// pivot is clear of the vehicle, else the lowest pitch up to `maxPitch`, in PitchStep steps,
    /// at which it is; `pitch` when none is (the caller then moves the camera out of the vehicle).
    static float ClearPitch(platform::Transform* vehicle, const platform::Vector3& pivot, float yaw,
                            float pitch, float distance, float maxPitch);
};

} // namespace Construction

#pragma once

#include "missions/Task.h"
#include "zones/ReachZone.h"

namespace Construction {

/// Finished when the player's vehicle has driven into its reach zone; the navigation arrow
/// guides the player there while the task runs.
class TaskReach : public Task {
    GW_OBJECT(TaskReach, Task)
public:
    static constexpr float STEP_DELAY = 1.0f; ///< s, from the vehicle's arrival to the step
    platform::Ref<ReachZone> reachZone;       ///< the zone to reach

    void OnReachZone();
    void OnDestroy() override;

protected:
    void OnStart() override;
    void OnFinish() override;
};

} // namespace Construction

#pragma once

#include "missions/Task.h"
#include "zones/DrillZone.h"
#include "zones/IDrillListener.h"

namespace Construction {

/// Finished when holes have been drilled to depth in its drill zone.
class TaskDrill : public Task, public IDrillListener {
    GW_OBJECT(TaskDrill, Task)
public:
    static constexpr float STEP_DELAY = 2.0f; ///< s, from the last step's event to its end
    platform::Ref<DrillZone> drillZone;       ///< the zone to drill
    void OnEnterDrillZone() override {}
    void OnDrilled() override;

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

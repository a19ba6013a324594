#pragma once

#include "missions/Task.h"
#include "zones/IPlaceListener.h"
#include "zones/PlaceZone.h"

namespace Construction {

/// Finished when a placing zone has been covered completely.
class TaskPlace : public Task, public IPlaceListener {
    GW_OBJECT(TaskPlace, Task)
public:
    static constexpr float STEP_DELAY = 1.0f; ///< s, from the last step's event to its end
    platform::Ref<PlaceZone> placeZone;       ///< the zone to cover
    void OnPlaceFinished() override;

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

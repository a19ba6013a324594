#pragma once

#include "missions/Task.h"
#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "zones/FinishZone.h"

namespace Construction {

/// Which crossing of the finish zone's boundary counts as a step.
GW_ENUM(TaskMoveType,
        In = 0, ///< an object must arrive in the zone
        Out = 1 ///< an object must leave it
)

/// Finished when moving objects have arrived in (or left) its finish zone.
class TaskMove : public Task {
    GW_OBJECT(TaskMove, Task)
public:
    static constexpr float STEP_DELAY = 1.0f; ///< s, from the last step's event to its end
    platform::Ref<FinishZone> finishZone;     ///< the zone watched
    TaskMoveType moveType = TaskMoveType::In;

    void OnFinishZone();

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

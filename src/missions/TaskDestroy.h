#pragma once

#include "missions/Task.h"
#include "zones/gDestroyObj.h"

#include <vector>

namespace Construction {

/// Finished when destructible objects have been knocked down, one step per object.
///
/// Its objects' callbacks are emptied when the task finishes or is interrupted, like every
/// other task's connection: an object knocked down later (in a later task, or after the task's
/// object is gone) must not count for a task that is no longer running.
class TaskDestroy : public Task {
    GW_OBJECT(TaskDestroy, Task)
public:
    static constexpr float STEP_DELAY = 1.0f; ///< s, from the last step's event to its end
    std::vector<platform::Ref<gDestroyObj>> objectsToDestroy; ///< missing entries are skipped

    void OnDestoyObject();

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

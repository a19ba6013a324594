#pragma once

#include "materials/IContentReceiveListener.h"
#include "materials/UnloadingContentZone.h"
#include "missions/Task.h"
#include <vector>

namespace Construction {

/// Finished when enough loads of material (of any type) have arrived in its unloading zones.
class TaskFillContent : public Task, public IContentReceiveListener {
    GW_OBJECT(TaskFillContent, Task)
public:
    static constexpr float STEP_DELAY = 2.0f; ///< s, from the last step's event to its end
    std::vector<platform::Ref<UnloadingContentZone>> zones; ///< missing entries are skipped
    void OnContentReceive(ContentType contentType) override;

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

#pragma once

#include "missions/Task.h"
#include "zones/CheckDeformZone.h"
#include "zones/IDeformListener.h"

namespace Construction {

/// Finished when the ground has been dug out of its deform-check zone.
class TaskDeform : public Task, public IDeformListener {
    GW_OBJECT(TaskDeform, Task)
public:
    static constexpr float STEP_DELAY = 2.0f;  ///< s, from the last step's event to its end
    platform::Ref<CheckDeformZone> deformZone; ///< the volume to clear
    void OnDeformed() override;

protected:
    void OnStart() override;
    void Disconnect() override;
};

} // namespace Construction

#pragma once

#include "materials/ContentCrossChecker.h"
#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"
#include <vector>

namespace Construction {

/// While the task runs, content touching any of the checkers fails the mission.
class ExtContentCollisionCheck : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtContentCollisionCheck, platform::Behaviour)
public:
    std::vector<platform::Ref<ContentCrossChecker>> checkers;
    /// Also guards the checkers on the current vehicle (such as a volume round a crane's
    /// cab), which move with it: the task's own objects cannot name them.
    bool vehicleCheckers = false;
    void StartTask() override;
    void FinishTask() override;

private:
    std::vector<platform::Ref<ContentCrossChecker>> fromVehicle_; ///< found at task start
};

} // namespace Construction

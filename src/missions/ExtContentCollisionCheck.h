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
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

#pragma once

#include "materials/ContentLoseChecker.h"
#include "materials/IContentLose.h"
#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// While the task runs, cargo lost from the current vehicle fails the mission.
class ExtLoseCargoChecker : public platform::Behaviour, public ITaskExtension, public IContentLose {
    GW_OBJECT(ExtLoseCargoChecker, platform::Behaviour)
public:
    platform::Ref<ContentLoseChecker> checker; ///< found in the vehicle at task start
    void StartTask() override;
    void FinishTask() override;
    void OnContentLose() override;
};

} // namespace Construction

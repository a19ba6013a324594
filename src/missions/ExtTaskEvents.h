#pragma once

#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace Construction {

/// Scene-bound calls run when the task starts and when it finishes.
class ExtTaskEvents : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtTaskEvents, platform::Behaviour)
public:
    platform::EventList startEvents;
    platform::EventList finishEvents;
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

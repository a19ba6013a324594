#pragma once

#include "missions/IMissionPreparing.h"
#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"

namespace Construction {

/// Scene-bound calls run when the mission starts and when it finishes, so that a mission can
/// switch scene objects on and off without code.
class MissionEvents : public platform::Behaviour, public IMissionPreparing {
    GW_OBJECT(MissionEvents, platform::Behaviour)
public:
    platform::EventList startEvents;
    platform::EventList finishEvents;

    void StartMission() override { startEvents.Invoke(); }
    void FinishMission() override { finishEvents.Invoke(); }
};

} // namespace Construction

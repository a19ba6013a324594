/*
 * Registers both event lists as fields and the two hook methods by name; the hooks themselves are
 * inline in the class.
 */
#include "missions/MissionEvents.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(MissionEvents) {
    t.Field("startEvents", &MissionEvents::startEvents);
    t.Field("finishEvents", &MissionEvents::finishEvents);
    t.Method("StartMission", &MissionEvents::StartMission);
    t.Method("FinishMission", &MissionEvents::FinishMission);
}

} // namespace Construction

/*
 * Invokes one event list at task start and the other at its end, which an interrupted task reaches
 * too.
 */
#include "missions/ExtTaskEvents.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ExtTaskEvents) {
    t.Field("startEvents", &ExtTaskEvents::startEvents);
    t.Field("finishEvents", &ExtTaskEvents::finishEvents);
}

void ExtTaskEvents::StartTask() { startEvents.Invoke(); }

void ExtTaskEvents::FinishTask() { finishEvents.Invoke(); }

} // namespace Construction

/*
 * Puts a callback into each listed object on start and empties it on disconnect; every call in
 * between asks for one step.
 */
#include "missions/TaskDestroy.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(TaskDestroy) {
    t.Field("objectsToDestroy", &TaskDestroy::objectsToDestroy);
    t.Method("OnDestoyObject", &TaskDestroy::OnDestoyObject);
}

void TaskDestroy::OnStart() {
    // An object has a single onDestroy slot, so one listed twice still holds one callback.
    for (auto& ref : objectsToDestroy)
        if (auto* object = ref.get())
            object->onDestroy = [self = platform::Ref<TaskDestroy>(this)] {
                if (auto* task = self.get()) task->OnDestoyObject();
            };
}

void TaskDestroy::Disconnect() {
    for (auto& ref : objectsToDestroy)
        if (auto* object = ref.get()) object->onDestroy = nullptr;
}

void TaskDestroy::OnDestoyObject() { AdvanceStep(STEP_DELAY); }

} // namespace Construction

/*
 * Applies one authored list at both ends of a task: each entry's type and count fill its storage,
 * and finishing or interruption clears the same storages.
 */
#include "missions/ExtInitContent.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ExtInitContent) { t.Field("contentStorages", &ExtInitContent::contentStorages); }

void ExtInitContent::StartTask() {
    for (auto& entry : contentStorages)
        if (entry.contentStorage) entry.contentStorage->Init(entry.Type, entry.Count);
}

void ExtInitContent::FinishTask() {
    for (auto& entry : contentStorages)
        if (entry.contentStorage) entry.contentStorage->Clear();
}

} // namespace Construction

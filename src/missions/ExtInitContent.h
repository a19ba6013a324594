#pragma once

#include "materials/VisualContentStorage.h"
#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"
#include <vector>

namespace Construction {

/// Fills storages with authored cargo while the task runs, and empties them at its end.
class ExtInitContent : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtInitContent, platform::Behaviour)
public:
    std::vector<ContentStorages> contentStorages;
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

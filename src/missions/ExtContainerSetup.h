#pragma once

#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// At task start, sets whether the current vehicle's container empties its whole load at once.
class ExtContainerSetup : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtContainerSetup, platform::Behaviour)
public:
    bool emptyAllContent = true; ///< given to the current vehicle's container
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

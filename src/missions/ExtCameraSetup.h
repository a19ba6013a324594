#pragma once

#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// While the task runs, the main camera clears with a solid colour instead of the sky.
class ExtCameraSetup : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtCameraSetup, platform::Behaviour)
public:
    bool disableSkyBox = false;
    bool restoreSkyBox = false;
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

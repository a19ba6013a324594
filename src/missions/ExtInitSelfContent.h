#pragma once

#include "materials/ContentType.h"
#include "missions/ITaskExtension.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// At task start, loads the current vehicle's cargo storage.
class ExtInitSelfContent : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtInitSelfContent, platform::Behaviour)
public:
    ContentType contentType = ContentType::None;
    int count = 0;
    void StartTask() override;
    void FinishTask() override;
};

} // namespace Construction

#pragma once

#include "materials/VisualContentStorage.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// The crane hook's trigger: it takes one unit of catchable material into its storage and
/// delivers it into the unloading zone it is lowered into. It holds one kind at a time.
class Hook : public platform::Behaviour {
    GW_OBJECT(Hook, platform::Behaviour)
public:
    platform::Ref<VisualContentStorage> contentStorage; ///< the storage on this object

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace Construction

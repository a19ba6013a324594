#pragma once

#include "materials/Content.h"
#include "materials/IContentReceiveListener.h"
#include "materials/UnloadingContentZone.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// A building-site heap that grows one part per delivery of its type into its zone.
class ContentCreator : public platform::Behaviour, public IContentReceiveListener {
    GW_OBJECT(ContentCreator, platform::Behaviour)
public:
    platform::Ref<Content> hillContent;
    platform::Ref<UnloadingContentZone> zone;
    bool hideZoneAfterFill = false; ///< hide the zone once the heap is full

    void Awake() override;
    void OnDestroy() override;
    void OnContentReceive(ContentType contentType) override;
};

} // namespace Construction

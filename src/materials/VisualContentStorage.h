#pragma once

#include "materials/Content.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace Construction {

/// What a carrier (scoop, truck body, hook) holds: one pre-made visual per material it can
/// show, of which at most one is current.
class VisualContentStorage : public platform::Behaviour {
    GW_OBJECT(VisualContentStorage, platform::Behaviour)
public:
    std::vector<platform::Ref<Content>> contentVisuals;
    platform::Ref<Content> currentContent;

    Content* CurrentContent() const { return currentContent.get(); }

    /// Makes the first visual of that type current and shows it with `count` units; with no
    /// visual of that type nothing changes.
    void Init(ContentType type, int32_t count);
    /// Empties the storage and hides every visual.
    void Clear();
    void AddContent();
    void RemoveContent();
};

/// An authored entry of a content initialiser: a storage, a material and a count to show.
struct ContentStorages {
    platform::Ref<VisualContentStorage> contentStorage;
    ContentType Type = ContentType::None;
    int32_t Count = 0;

    static void Reflect(platform::TypeBuilder<ContentStorages>& t) {
        t.Field("contentStorage", &ContentStorages::contentStorage);
        t.Field("Type", &ContentStorages::Type);
        t.Field("Count", &ContentStorages::Count);
    }
};

} // namespace Construction

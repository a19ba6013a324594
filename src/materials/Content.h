#pragma once

#include "materials/ContentType.h"
#include "materials/PartOfContent.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace Construction {

/// A heap or cargo item: a quantity of one material shown as that many visible parts. A
/// content without parts is one indivisible unit, shown or hidden.
class Content : public platform::Behaviour {
    GW_OBJECT(Content, platform::Behaviour)
public:
    ContentType contentType = ContentType::None;
    std::vector<platform::Ref<PartOfContent>> allContent; ///< parts in fill order
    bool terrainContent = false;                          ///< ground that never runs out
    bool physicsContent = false;                          ///< rides on a vehicle as a free body
    bool canCatch = true;                                 ///< a crane hook may take from it
    int32_t currentCountParts = 0;

    ContentType Type() const { return contentType; }
    int32_t Count() const { return currentCountParts; }
    bool IsTerrain() const { return terrainContent; }
    bool IsPhysics() const { return physicsContent; }
    bool CanCatch() const { return canCatch; }
    bool IsConsumed() const { return currentCountParts == 0 && !terrainContent; }
    /// Whether a unit may be taken from it: terrain never runs out, anything else only while
    /// it still holds one. Taking from an emptied heap would make material out of nothing.
    bool HasUnitToGive() const { return terrainContent || currentCountParts > 0; }
    bool IsFilled() const;

    /// One unit more.
    void Receive();
    /// One unit less (terrain: nothing).
    void Consume();
    /// Shows the content with that many units (at most one per part).
    void Init(int32_t countPartsActivate);
    /// Hides the content and its parts; zero units.
    void Clear();

    /// The content counts itself on its first active frame.
    void Start() override;

private:
    int32_t PartCount() const { return static_cast<int32_t>(allContent.size()); }
    void SetPartActive(int32_t index, bool active);
};

} // namespace Construction

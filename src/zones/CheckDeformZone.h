#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "zones/Deformable.h"
#include "zones/IDeformListener.h"

#include <vector>

namespace Construction {

/// Watches ground pieces until none of their collision boxes overlaps (or touches) the box of
/// this object's collider, then tells its listeners once. It checks every frame until then.
class CheckDeformZone : public platform::Behaviour {
    GW_OBJECT(CheckDeformZone, platform::Behaviour)
public:
    std::vector<platform::Ref<Deformable>> deformItems; ///< the pieces that must clear the volume
    bool deformed = false;                              ///< the goal has been reported
    std::vector<IDeformListener*> listeners;            ///< no duplicates
    platform::Ref<platform::Collider> zoneCollider;     ///< this object's first collider

    /// Appends the listener unless it is already listed.
    void AddPlaceListener(IDeformListener* listener);
    /// Removes the listener's first occurrence, if any.
    void RemovePlaceListener(IDeformListener* listener);
    void ClearListeners() { listeners.clear(); }

    void Start() override;
    void Update() override;

private:
    bool IsCleared() const;
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"
#include "zones/IConcreteFilling.h"

#include <vector>

namespace Construction {

/// A form or hole to fill with concrete. Once an outlet has entered it fills at a fixed rate,
/// raising its concrete surface from where it stood on the first frame towards
/// concreteSurfaceMaxPos, and reports the level every frame; full, it reports completion
/// every frame until an outlet is in it, then it switches itself off.
class ConcreteFillZone : public platform::Behaviour {
    GW_OBJECT(ConcreteFillZone, platform::Behaviour)
public:
    float level = 0;                                          ///< 0..1
    platform::Ref<platform::GameObject> concreteSurface;      ///< hidden until level > 0
    platform::Ref<platform::Transform> concreteSurfaceMaxPos; ///< the surface's place at level 1
    float fillSpeedOneBySec = 0.1f;                           ///< 1/s, level gained per second
    std::vector<IConcreteFilling*> listeners;                 ///< no duplicates
    platform::Vector3 startSurfacePos;                        ///< m, world, at level 0
    bool isFull = false;    ///< the level reached 1 while a listener was registered
    bool IsFilling = false; ///< the zone is filling

    /// Appends the listener unless it is already listed.
    void AddListener(IConcreteFilling* listener);
    /// Removes the listener's first occurrence, if any.
    void RemoveListener(IConcreteFilling* listener);
    void StartFilling() { IsFilling = true; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    void ApplyLevel();
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <vector>

namespace Construction {

/// A trigger volume that reports moving objects (objects with an enabled MovingObject)
/// arriving in it, and any moving object leaving it. Each object counts once per stay.
class FinishZone : public platform::Behaviour {
    GW_OBJECT(FinishZone, platform::Behaviour)
public:
    std::function<void()> onReach; ///< fired when a moving object enters
    std::function<void()> onOut;   ///< fired when a moving object leaves
    std::vector<platform::Ref<platform::GameObject>> reachedObjects; ///< counted as inside

    void SetReachAction(std::function<void()> action) { onReach = std::move(action); }
    void SetOutAction(std::function<void()> action) { onOut = std::move(action); }
    /// Empties both callbacks; the objects counted as inside stay counted.
    void ClearActions() {
        onReach = nullptr;
        onOut = nullptr;
    }
    bool IsReached(const platform::GameObject* object) const;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <functional>
#include <vector>

namespace Construction {

/// A trigger volume that reports the player's vehicle driving into it. One vehicle is counted
/// at a time; it is released only by leaving the volume.
class ReachZone : public platform::Behaviour {
    GW_OBJECT(ReachZone, platform::Behaviour)
public:
    std::function<void()> onReach; ///< fired when a vehicle enters; may be empty
    platform::Ref<platform::GameObject> reachedObject; ///< the vehicle counted as inside
    /// What marks the zone as a goal in the world (ring, light beam); scene data.
    std::vector<platform::Ref<platform::GameObject>> goalMarkers;

    /// Replaces the reach callback.
    void SetReachAction(std::function<void()> action) { onReach = std::move(action); }
    /// Empties the reach callback; the vehicle counted as inside stays counted.
    void ClearReachAction() { onReach = nullptr; }

    /// Shows (a goal still to reach) or hides (reached) the goal markers.
    void ShowGoalMarkers(bool show);

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

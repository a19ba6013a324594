#pragma once

#include "platform/core/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// A point of the hand-authored road network: the points reachable from it, and a report when
/// the player's vehicle drives into its trigger volume.
class NavPoint : public platform::Behaviour {
    GW_OBJECT(NavPoint, platform::Behaviour)
public:
    std::vector<platform::Ref<NavPoint>> navLinks; ///< points reachable directly from here
    std::function<void(NavPoint*)> onPlayerReached;
    std::string playerTag;
    platform::Ref<platform::GameObject> currentPlayer;

    void SetPlayerReachedFunction(std::function<void(NavPoint*)> playerReachedFunc,
                                  const std::string& tag) {
        onPlayerReached = std::move(playerReachedFunc);
        playerTag = tag;
    }
    /// Removes the callback; the tag stays.
    void ClearReachedFunction() { onPlayerReached = nullptr; }

    /// A player object entering reports this point once, until it has left again (a vehicle
    /// made of several colliders is reported once per entry).
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <functional>

namespace Construction {

/// A guarded volume: reports when a content object touches it, once per entry.
class ContentCrossChecker : public platform::Behaviour {
    GW_OBJECT(ContentCrossChecker, platform::Behaviour)
public:
    std::function<void()> onContentCollision;
    platform::Ref<platform::GameObject> collisionGO; ///< the content touching now

    void SetCollisionListener(std::function<void()> callback) {
        onContentCollision = std::move(callback);
    }
    void ClearListener() { onContentCollision = nullptr; }
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

#pragma once

#include "materials/IContentLose.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace Construction {

/// The volume around a vehicle's load: every content or part object that leaves it is a loss.
class ContentLoseChecker : public platform::Behaviour {
    GW_OBJECT(ContentLoseChecker, platform::Behaviour)
public:
    std::vector<IContentLose*> loseListeners;

    /// Appends the listener; the same listener may be added more than once.
    void AddListener(IContentLose* listener) {
        if (listener) loseListeners.push_back(listener);
    }
    /// Removes the listener's first occurrence, if any.
    void RemoveListener(IContentLose* listener);
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

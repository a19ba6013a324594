#pragma once

#include "materials/ContentType.h"
#include "materials/IContentReceiveListener.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace Construction {

/// A trigger volume that accepts deliveries of material and tells its listeners about each
/// one; it keeps no count and holds no material.
class UnloadingContentZone : public platform::Behaviour {
    GW_OBJECT(UnloadingContentZone, platform::Behaviour)
public:
    ContentType contentType = ContentType::None; ///< the type of the last delivery
    std::vector<IContentReceiveListener*> receiverListeners;

    ContentType GetContentType() const { return contentType; }
    /// Records the type and notifies every listener in list order.
    void ReceiveContent(ContentType type);
    /// Appends the listener unless it is already listed.
    void AddReceiveListener(IContentReceiveListener* listener);
    /// Removes the listener's first occurrence, if any.
    void RemoveReceiveListener(IContentReceiveListener* listener);
    void ClearListeners() { receiverListeners.clear(); }
};

} // namespace Construction

#pragma once

#include "materials/ContentType.h"
#include "materials/IContentReceiveListener.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace Construction {

/// A trigger volume that accepts deliveries of material and tells its listeners about each
/// one; it keeps no count and holds no material.
class UnloadingContentZone : public platform::Behaviour {
    GW_OBJECT(UnloadingContentZone, platform::Behaviour)
public:
    ContentType contentType = ContentType::None; ///< the type of the last delivery
    std::vector<IContentReceiveListener*> receiverListeners;
    /// Shown while a tool (a bucket) is over the zone, so the player sees the load will land;
    /// scene data, may be empty.
    platform::Ref<platform::GameObject> highlight;

    ContentType GetContentType() const { return contentType; }
    /// Records the type and notifies every listener in list order.
    void ReceiveContent(ContentType type);
    /// Appends the listener unless it is already listed.
    void AddReceiveListener(IContentReceiveListener* listener);
    /// Removes the listener's first occurrence, if any.
    void RemoveReceiveListener(IContentReceiveListener* listener);
    void ClearListeners() { receiverListeners.clear(); }
    /// A tool came over the zone (true) or left it (false); the highlight shows while at
    /// least one tool is over it.
    void SetToolOver(bool over);
    int ToolsOver() const { return toolsOver; }

private:
    int toolsOver = 0;
};

} // namespace Construction

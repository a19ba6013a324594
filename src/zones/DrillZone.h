#pragma once

#include "platform/core/Behaviour.h"
#include "zones/DrillMaxLevel.h"
#include "zones/IDrillListener.h"

#include <vector>

namespace Construction {

/// A place to drill: tells its listeners when a drill enters it and, through its depth
/// trigger (a DrillMaxLevel below it), when the drill has reached the depth.
class DrillZone : public platform::Behaviour {
    GW_OBJECT(DrillZone, platform::Behaviour)
public:
    std::vector<IDrillListener*> listeners; ///< no duplicates
    platform::Ref<DrillMaxLevel> drillMax;  ///< the depth trigger, found on the first frame

    /// Appends the listener unless it is already listed.
    void AddReceiveListener(IDrillListener* listener);
    /// Removes the listener's first occurrence, if any.
    void RemoveReceiveListener(IDrillListener* listener);
    void ClearListeners() { listeners.clear(); }

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    void OnDepthReached();
};

} // namespace Construction

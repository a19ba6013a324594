#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <functional>

namespace Construction {

/// The depth trigger of a drill zone, placed at the required depth below it. A drill reaching
/// it reports once until a drill leaves it again; the first report may reveal a hole.
class DrillMaxLevel : public platform::Behaviour {
    GW_OBJECT(DrillMaxLevel, platform::Behaviour)
public:
    std::function<void()> onDrillEnter;              ///< set by the owning zone
    platform::Ref<platform::GameObject> enterObject; ///< the drill counted as at depth
    platform::Ref<platform::GameObject> hole;        ///< shown when the depth is reached, or none

    void SetDrillEnterCallback(std::function<void()> callback) {
        onDrillEnter = std::move(callback);
    }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Construction {

/// One outrigger of the pump: a beam that swings out about its hinge's vertical axis and a
/// jack at its end that slides down to the ground.
struct OutriggerLeg {
    platform::Ref<platform::Transform> beam; ///< swings about its local y
    platform::Ref<platform::Transform> jack; ///< slides down its parent's local y
    float swingAngle = 0;                    ///< degrees, signed, from the stowed pose
    static void Reflect(platform::TypeBuilder<OutriggerLeg>& t);
};

/// The concrete pump's four outriggers. Set out, the beams swing out first and the jacks
/// then come down; stowed, the jacks go up first and the beams swing back along the frame.
/// The pump only raises and turns its boom on outriggers that stand fully set.
class ConcretePumpOutriggers : public platform::Behaviour {
    GW_OBJECT(ConcretePumpOutriggers, platform::Behaviour)
public:
    std::vector<OutriggerLeg> legs;
    float jackTravel = 0.5f; ///< how far the jacks come down, units
    float moveTime = 2.0f;   ///< seconds from stowed to set (half swing, half jacks)

    /// Sets the outriggers out (true) or stows them (false); they move there over time.
    void SetDeployed(bool deploy);
    bool WantsDeployed() const { return target_ > 0.5f; }
    /// True once every beam is out and every jack down.
    bool IsDeployed() const { return progress_ >= 1.0f; }
    /// True while every beam lies along the frame with its jack up.
    bool IsStowed() const { return progress_ <= 0.0f; }
    /// 0 stowed .. 1 set.
    float Progress() const { return progress_; }

    void Awake() override;
    void Update() override;

private:
    void Pose();
    struct Rest {
        platform::Quaternion beam;
        platform::Vector3 jack;
    };
    std::vector<Rest> rest_;
    float progress_ = 0;
    float target_ = 0;
};

} // namespace Construction

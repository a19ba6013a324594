#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <string>

namespace Construction {

/// The tipper of a dump truck: a press of the tip switch (a GUI event under `eventTag`, or a
/// call of `Tip`) raises the dump body about its hinge, holds it and lowers it again. The
/// body's container (`ContainerControl`) hands the load to the unloading zone the truck stands
/// in once the body is tilted far enough, so `tipAngle` lies beyond the container's delivery
/// angle; outside a zone the body tips and the load stays on board.
class DumpBodyTip : public platform::Behaviour {
    GW_OBJECT(DumpBodyTip, platform::Behaviour)
public:
    platform::Ref<platform::Transform> dumpBody; ///< turns about its local x axis at the hinge
    std::string eventTag = "TruckTip";           ///< GUI event of the tip switch
    float tipAngle = 65;                         ///< degrees the body's front is raised
    float raiseSeconds = 2;                      ///< s from lowered to raised
    float holdSeconds = 1;                       ///< s the body stays raised
    float lowerSeconds = 2;                      ///< s from raised to lowered

    /// Starts a tip cycle unless one is running.
    void Tip();
    /// The tip switch: a value above 0.5 is a press; the switch turning off does nothing, so
    /// a tap tips the whole cycle.
    void OnTipEvent(float value);
    bool IsTipping() const { return tipping_; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    platform::Routine TipRoutine();

    bool tipping_ = false;
    bool listening_ = false;
};

} // namespace Construction

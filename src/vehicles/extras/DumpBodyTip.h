#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

#include <string>
#include <utility>
#include <vector>

namespace Construction {

class UnloadingContentZone;

/// The tipper of a dump truck: a press of the tip switch (a GUI event under `eventTag`, or a
/// call of `Tip`) raises the dump body about its hinge, hands every unit of the truck's cargo
/// to the unloading zone the truck stands in, and lowers the body again. Outside a zone the
/// body tips empty-handed and the cargo stays on board.
class DumpBodyTip : public platform::Behaviour {
    GW_OBJECT(DumpBodyTip, platform::Behaviour)
public:
    platform::Ref<platform::Transform> dumpBody; ///< turns about its local x axis at the hinge
    std::string eventTag = "TruckTip";           ///< GUI event of the tip switch
    float tipAngle = 50;                         ///< degrees the body's front is raised
    float raiseSeconds = 2;                      ///< s from lowered to raised
    float holdSeconds = 1;                       ///< s the body stays raised
    float lowerSeconds = 2;                      ///< s from raised to lowered

    /// Starts a tip cycle unless one is running.
    void Tip();
    /// The tip switch: a value above 0.5 is a press.
    void OnTipEvent(float value);
    bool IsTipping() const { return tipping_; }
    /// The unloading zone the truck stands in (the latest entered), or null.
    UnloadingContentZone* CurrentZone() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    platform::Routine TipRoutine();
    void Unload();

    bool tipping_ = false;
    bool listening_ = false;
    /// Zones touched by the truck's colliders, with the number of colliders inside each:
    /// every collider of the truck reports its own entry and exit.
    std::vector<std::pair<platform::Ref<UnloadingContentZone>, int>> zones_;
};

} // namespace Construction

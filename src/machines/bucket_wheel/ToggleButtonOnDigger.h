#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"

namespace Construction {

class KDMScoopControl;

/// The on/off switch of the bucket wheel on the work screen: each click (or the first switch
/// key) starts or stops the scene's wheel and shows the state in the button's colour, white
/// while on. It keeps its own record of the state and leaves the wheel's collider alone.
class ToggleButtonOnDigger : public platform::Behaviour {
    GW_OBJECT(ToggleButtonOnDigger, platform::Behaviour)
public:
    platform::Ref<KDMScoopControl> scoopControl;
    platform::Ref<platform::Button> button;
    bool isOn = false;
    int switchIndex = 0; ///< the switch binding that clicks it (-1: none)

    /// One click: the wheel runs when the switch was off, stops when it was on.
    void Click();

    void Start() override;
    void Update() override;

private:
    bool switchHeld_ = false;
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

namespace Construction {

/// The mode button of the drive controls: a click asks the vehicle controller to switch
/// between driving and working (refused while the mode is blocked).
class ChangeDriveModeButton : public platform::Behaviour {
    GW_OBJECT(ChangeDriveModeButton, platform::Behaviour)
public:
    void Start() override;
    void OnDestroy() override;

private:
    void Click();
    platform::Ref<platform::Button> button_;
    int listener_ = 0;
};

} // namespace Construction

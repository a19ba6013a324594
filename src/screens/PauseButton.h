#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// The in-mission pause control: shows the pause page.
class PauseButton : public platform::Behaviour {
    GW_OBJECT(PauseButton, platform::Behaviour)
public:
    void Click();
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Shows the loading page.
class Restart : public platform::Behaviour {
    GW_OBJECT(Restart, platform::Behaviour)
public:
    void Click();
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// The HUD button that opens the map screen.
class MapButton : public platform::Behaviour {
    GW_OBJECT(MapButton, platform::Behaviour)
public:
    /// Shows the map screen.
    void Click();
};

} // namespace Construction

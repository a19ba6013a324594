#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Opens the settings page from a button of scene data: the button's onClick calls Open.
class SettingsButton : public platform::Behaviour {
    GW_OBJECT(SettingsButton, platform::Behaviour)
public:
    void Open();
};

} // namespace Construction

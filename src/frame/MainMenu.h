#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Starts the story when the menu scene opens, and tells the player once when their
/// earlier progress could not be read and was kept aside.
class MainMenu : public platform::Behaviour {
    GW_OBJECT(MainMenu, platform::Behaviour)
public:
    void Start() override;

private:
    platform::Routine ShowStartScreenNextFrame();
};

} // namespace Construction

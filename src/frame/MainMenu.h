#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "services/UILocalization.h"

namespace Construction {

/// Starts the story when the menu scene opens, and tells the player once when their
/// earlier progress could not be read and was kept aside.
class MainMenu : public platform::Behaviour {
    GW_OBJECT(MainMenu, platform::Behaviour)
public:
    /// Label on the start screen, hidden until it shows the notice about a profile file that
    /// was kept aside; may be unset.
    platform::Ref<ZQ::Localization::UILocalization> noticeLabel;

    void Start() override;
    /// Ends the game (bound to the start screen's quit dialog).
    void Quit();

private:
    platform::Routine ShowStartScreenNextFrame();
    void ShowRecoveryNotice();
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

#include <string>

namespace Construction {

/// The share buttons of the two social networks and the publisher's privacy page. The three
/// addresses are worked out once, on the first frame, from the running game's identifier.
class ZQSocialButtons : public platform::Behaviour {
    GW_OBJECT(ZQSocialButtons, platform::Behaviour)
public:
    std::string title;
    std::string description;
    platform::Ref<platform::Button> facebookButton;
    platform::Ref<platform::Button> vkButton;
    platform::Ref<platform::Button> privacyButton;
    std::string bundle;

    void Start() override;

    const std::string& facebookAddress() const { return facebookAddress_; }
    const std::string& vkAddress() const { return vkAddress_; }
    const std::string& privacyAddress() const { return privacyAddress_; }

private:
    std::string facebookAddress_;
    std::string vkAddress_;
    std::string privacyAddress_;
};

/// The more-games and rate-us buttons: both open the store app.
class URLButton : public platform::Behaviour {
    GW_OBJECT(URLButton, platform::Behaviour)
public:
    std::string bundle;
    std::string companyName;

    void Awake() override;
    /// Opens the store's search for the publisher's games.
    void FreeGamesBtn();
    /// Opens the store page of this game.
    void RateUs();
};

/// The identifiers the rate-us pop-up reads (content/config/rate_us.json).
class RateUsData {
public:
    static const RateUsData& Get();
    const std::string& Get_iD_iOS() const { return iD_iOS; }
    const std::string& Get_Bundle_ID_Android() const { return Bundle_ID_Android; }
    const std::string& Get_E_Mail() const { return E_Mail; }

    std::string iD_iOS;
    std::string Bundle_ID_Android;
    std::string E_Mail;
};

} // namespace Construction

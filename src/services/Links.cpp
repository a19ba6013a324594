/*
 * Opens web and store addresses from buttons and supplies the identifiers for the rate-us pop-up.
 * ZQSocialButtons works out its addresses in Start and hands them to click listeners, while
 * URLButton stores the bundle in Awake and builds an address only when clicked. Both take account
 * data from PublishingTables and address formats from StoreLinks. RateUsData stands apart: a small
 * JSON file, read on the first Get.
 */
#include "services/Links.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/io/Application.h"
#include "platform/services/OpenUrl.h"
#include "services/StoreLinks.h"

namespace Construction {

GW_REFLECT(ZQSocialButtons) {
    t.Field("title", &ZQSocialButtons::title);
    t.Field("description", &ZQSocialButtons::description);
    t.Field("facebookButton", &ZQSocialButtons::facebookButton);
    t.Field("vkButton", &ZQSocialButtons::vkButton);
    t.Field("privacyButton", &ZQSocialButtons::privacyButton);
}

GW_REFLECT(URLButton) {
    t.Field("companyName", &URLButton::companyName);
    t.Method("FreeGamesBtn", &URLButton::FreeGamesBtn);
    t.Method("RateUs", &URLButton::RateUs);
}

namespace {
// A null button is skipped, so an unset reference is harmless. The listener captures its own copy
// of the address, so later changes to the string do not reach it.
void Bind(platform::Button* button, const std::string& address) {
    if (button) button->onClick.AddListener([address] { platform::OpenUrl::Open(address); });
}
} // namespace

void ZQSocialButtons::Start() {
    bundle = platform::Application::identifier();
    if (std::optional<std::string> page = PublishingTables::Get().PrivacyOf(bundle)) {
        privacyAddress_ = *page;
    } else {
        platform::Log::Warning("Tarnwick.Utilites.ZQSocialButtons: Unknown account");
        privacyAddress_.clear();
    }
    facebookAddress_ = StoreLinks::FacebookShare(bundle);
    vkAddress_ = StoreLinks::VkShare(bundle, title, description);
    // Binding comes last because each listener copies the address as it stands now.
    Bind(privacyButton.get(), privacyAddress_);
    Bind(facebookButton.get(), facebookAddress_);
    Bind(vkButton.get(), vkAddress_);
}

void URLButton::Awake() { bundle = platform::Application::identifier(); }

void URLButton::FreeGamesBtn() {
    // When no table row matches, companyName keeps the value it had, so the reflected field serves
    // as the fallback account.
    if (std::optional<std::string> account = PublishingTables::Get().PublisherOf(bundle))
        companyName = *account;
    if (platform::Application::isDebugBuild())
        platform::Log::Info("Publisher account: " + companyName);
    platform::OpenUrl::Open(StoreLinks::PublisherSearch(companyName));
}

void URLButton::RateUs() {
    if (platform::Application::isDebugBuild()) platform::Log::Info("Rate us: " + bundle);
    platform::OpenUrl::Open(StoreLinks::AppDetails(bundle));
}

const RateUsData& RateUsData::Get() {
    // The static is filled once per run. A failed read is kept too: every identifier then stays
    // empty until the next start.
    static const RateUsData data = [] {
        RateUsData read;
        std::string error;
        const platform::Json* json = platform::Resources::LoadJson("config/rate_us.json", &error);
        if (!json || !json->is_object()) {
            platform::Log::Warning("config/rate_us.json cannot be read (" + error + ")");
            return read;
        }
        read.iD_iOS = json->value("iD_iOS", "");
        read.Bundle_ID_Android = json->value("Bundle_ID_Android", "");
        read.E_Mail = json->value("E_Mail", "");
        return read;
    }();
    return data;
}

} // namespace Construction

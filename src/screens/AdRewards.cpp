// The rewarded adverts' rewards reach the player's profile: the ads manager, which sits
// below the profile, reports a reward and this pays it.
#include "platform/core/Log.h"
#include "profile/PlayerProfile.h"
#include "services/ZQAdsManager.h"

namespace Construction {

namespace {
[[maybe_unused]] const bool rewardPayerInstalled = [] {
    ZQAdsManager::RewardPayer() = [](const std::string& label, int amount) {
        if (label != "money" || amount <= 0) return;
        PlayerProfile* profile = PlayerProfile::Instance();
        profile->SetMoney(profile->Money() + amount, true);
        platform::Log::Info("Advert reward: " + std::to_string(amount) + " money");
    };
    return true;
}();
} // namespace

} // namespace Construction

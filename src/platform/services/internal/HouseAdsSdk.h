#pragma once

#include "platform/core/GameObject.h"
#include "platform/services/AdsSdk.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

/// The game's own adverts: full-screen pages promoting a contract or a machine, listed in
/// content ("ads/house_ads.json": the page and banner templates, the adverts with their
/// picture, text key and, for rewarded ones, the reward). Nothing leaves the machine.
class HouseAdsSdk : public AdsSdk {
public:
    struct Advert {
        std::string picture;
        std::string line;
        std::string rewardLabel;
        int rewardAmount = 0;
    };

    ~HouseAdsSdk() override;

    void SetAccountKey(const std::string&) override {}
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void LoadInterstitial(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit) override;
    void LoadRewarded(const std::string& unit) override;
    void ShowRewarded(const std::string& unit) override;
    bool IsRewardedReady(const std::string& unit) const override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unit, const Color& color) override;
    void ShowBanner(const std::string& unit) override;
    void DestroyBanner(const std::string& unit) override;

    /// The page on show, or null (tests and screenshots press its buttons).
    GameObject* page() const { return page_.get(); }

private:
    enum class Kind { Interstitial, Rewarded };
    bool ShowPage(Kind kind, const std::string& unit);
    void ClosePage(bool rewarded);
    /// A page takes the whole screen as a store's advert takes the device: the game stands
    /// still and quiet under it (no machine driven by keys the player meant for the page),
    /// and goes on as it was once the page closes.
    void HoldGame();
    void ReleaseGame();

    bool initialized_ = false;
    std::string pageTemplate_;
    std::string bannerTemplate_;
    std::vector<Advert> interstitials_;
    std::vector<Advert> rewarded_;
    std::vector<std::string> bannerLines_;
    size_t nextInterstitial_ = 0;
    size_t nextRewarded_ = 0;
    size_t nextBanner_ = 0;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    Ref<GameObject> page_;
    Kind pageKind_ = Kind::Interstitial;
    std::string pageUnit_;
    Advert pageAdvert_;
    bool holding_ = false;
    float heldTimeScale_ = 1;
    bool heldAudioPaused_ = false;
    std::map<std::string, Ref<GameObject>> banners_;
};

} // namespace platform

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>
#include <memory>
#include <string>

namespace Construction {

/// The game's one point of contact with advertising: it initialises the advert service on
/// its first frame, keeps an interstitial and a rewarded advert loaded (a failed load is
/// tried again every 3 seconds, a failed display and every closed advert load a fresh one),
/// shows them and the banner on request, and reports the end of an advert through three
/// events of the class. In debug-ads mode its own fake page stands in for every advert.
/// One instance lives for the whole run; one met in a later scene destroys itself.
class ZQAdsManager : public platform::Behaviour {
    GW_OBJECT(ZQAdsManager, platform::Behaviour)
public:
    GW_MEMBER_ENUM(BannerType, TopCenter, BottomCenter)

    bool isDebugAds = false;
    bool isNeedBanner = false;
    std::string interstitialId = "interstitial";
    std::string rewardedId = "rewarded";
    std::string bannerId = "banner";
    BannerType bannerType = BannerType::BottomCenter;
    bool isUsedAdsSDK = true;
    /// The advert service: "house" (the game's own adverts) or "scripted" (tests). The
    /// command line's --ads overrides it, and --debug-ads overrides isDebugAds.
    std::string adsBackend = "house";

    platform::Ref<platform::GameObject> adCanvasGO;
    platform::Ref<platform::Button> fakeAdevertButton;
    platform::Ref<platform::Text> fakeAdevertText;

    /// A rewarded advert earned its reward.
    static inline platform::Event<> IncentivizedComplited;
    /// A rewarded advert was closed.
    static inline platform::Event<> IncentivizedIncomplited;
    /// An interstitial (or the fake page) was closed.
    static inline platform::Event<> InterstitialCompleted;
    /// Pays a reward the advert service reported (label, amount); the game installs it.
    static std::function<void(const std::string&, int)>& RewardPayer();

    /// The one instance, or null before one was created.
    static ZQAdsManager* Instance() { return _instance.get(); }
    static bool IsAvailableRewarded();
    /// Shows an interstitial through the instance; false (with a log line) when the game has
    /// no ads manager, so a screen can go on without one.
    static bool RequestInterstitial();
    static bool IsAvailableInterstitial() { return true; }

    template <class T, class M> static void SubscribeInterstitialCompleted(T* owner, M method) {
        InterstitialCompleted.Add(owner, method);
    }
    template <class T, class M> static void UnsubscribeInterstitialCompleted(T* owner, M method) {
        InterstitialCompleted.Remove(owner, method);
    }
    template <class T, class M> static void SubscribeIncentivizedCompleted(T* owner, M method) {
        IncentivizedComplited.Add(owner, method);
    }
    template <class T, class M> static void UnsubscribeIncentivizedCompleted(T* owner, M method) {
        IncentivizedComplited.Remove(owner, method);
    }
    template <class T, class M> static void SubscribeIncentivizedIncompleted(T* owner, M method) {
        IncentivizedIncomplited.Add(owner, method);
    }
    template <class T, class M> static void UnsubscribeIncentivizedIncompleted(T* owner, M method) {
        IncentivizedIncomplited.Remove(owner, method);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowInterstitial();
    void ShowRewarded();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitialAdsTest();
    void LoadRewardAdsTest();
    void LoadBannerAdsTest() {}

    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateBanner();
    void ShowFakeAd(const std::string& message);
    void CloseFakeAd();

    /// The advert service, made from adsBackend on first use.
    platform::AdsSdk* sdk();
    /// True for the second ads manager, which destroys itself.
    bool isDuplicate() const { return duplicate_; }

private:
    void InitAdsSdk();
    void InitializeInterstitial();
    void InitializeRewarded();
    void OnInterstitialFailedEvent(std::string unit, int error);
    void InterstitialFailedToDisplayEvent(std::string unit, int error);
    void OnInterstitialDismissedEvent(std::string unit);
    void OnRewardedAdFailedEvent(std::string unit, int error);
    void OnRewardedAdFailedToDisplayEvent(std::string unit, int error);
    void OnRewardedAdDismissedEvent(std::string unit);
    void OnRewardedAdReceivedRewardEvent(std::string unit, std::string label, int amount);

    static inline platform::Ref<ZQAdsManager> _instance;
    std::unique_ptr<platform::AdsSdk> sdk_;
    bool duplicate_ = false;
    bool sdkStarted_ = false;
};

} // namespace Construction

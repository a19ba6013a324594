#pragma once

#include "platform/core/Event.h"

namespace Construction {

/// The game's point of contact with advertising. Until the advertising SDK is wired in, every
/// advert "closes" at once: ShowInterstitial raises InterstitialCompleted before it returns,
/// so the flow around adverts runs headless and without a network.
class ZQAdsManager {
public:
    /// Raised when an interstitial was closed.
    static inline platform::Event<> InterstitialCompleted;
    /// Raised when a rewarded advert earned its reward / was closed.
    static inline platform::Event<> IncentivizedComplited;
    static inline platform::Event<> IncentivizedIncomplited;

    static ZQAdsManager* Instance() {
        static ZQAdsManager instance;
        return &instance;
    }
    static bool IsAvailableInterstitial() { return true; }
    static bool IsAvailableRewarded() { return true; }

    template <class T, class M> static void SubscribeInterstitialCompleted(T* owner, M method) {
        InterstitialCompleted.Add(owner, method);
    }
    template <class T, class M> static void UnsubscribeInterstitialCompleted(T* owner, M method) {
        InterstitialCompleted.Remove(owner, method);
    }

    void ShowInterstitial() {
        ++interstitialsShown;
        InterstitialCompleted.Invoke();
    }
    void ShowRewarded() {
        ++rewardedShown;
        IncentivizedComplited.Invoke();
    }
    void ShowBanner() {}
    void HideBanner() {}

    int interstitialsShown = 0; ///< how many interstitials were asked for (tests read it)
    int rewardedShown = 0;
};

} // namespace Construction

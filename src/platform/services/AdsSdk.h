#pragma once

#include "platform/core/Event.h"
#include "platform/math/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// Where a banner sits on the screen.
enum class BannerPosition { TopCenter, BottomCenter };

/// An advertising service: it is initialised once, loads interstitial and rewarded adverts
/// by ad-unit identifier, shows them, and reports what happened through its events. The
/// events may be raised from inside the call that caused them.
class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    /// Checks an account key: 86 characters, each a letter, a digit, '-' or '_'.
    static bool IsValidAccountKey(const std::string& key);
    /// The account key of this installation: $GROUNDWORK_ADS_KEY, else the file "ads.key" in
    /// the data folder; empty (with one warning that never shows the value) when neither
    /// holds a valid key.
    static std::string ConfiguredAccountKey();

    /// Makes a back-end by name: "house" (the game's own adverts from content) or "scripted"
    /// (succeeds or fails as a test says). Null for an unknown name.
    static std::unique_ptr<AdsSdk> Create(const std::string& name);

    /// The command line's choices, which win over the scene's settings when set.
    static void SetBackendOverride(std::optional<std::string> name);
    static const std::optional<std::string>& backendOverride();
    static void SetDebugAdsOverride(std::optional<bool> debugAds);
    static const std::optional<bool>& debugAdsOverride();

    /// Turns a text key of an advert's page into the text shown (the game's localisation);
    /// without one the key is shown.
    void SetTextLookup(std::function<std::string(const std::string&)> lookup) {
        textLookup_ = std::move(lookup);
    }

    virtual void SetAccountKey(const std::string& key) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;
    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) const = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, const Color& color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    Event<> initialized;
    Event<std::string> interstitialLoaded;
    Event<std::string, int> interstitialLoadFailed;
    Event<std::string, int> interstitialDisplayFailed;
    Event<std::string> interstitialHidden;
    Event<std::string> rewardedLoaded;
    Event<std::string, int> rewardedLoadFailed;
    Event<std::string, int> rewardedDisplayFailed;
    Event<std::string> rewardedDisplayed;
    Event<std::string> rewardedHidden;
    Event<std::string, std::string, int> rewardReceived; ///< unit, reward label, amount

protected:
    std::string Lookup(const std::string& key) const {
        return textLookup_ ? textLookup_(key) : key;
    }

private:
    std::function<std::string(const std::string&)> textLookup_;
};

/// A back-end for tests: every call is written into `calls` ("load interstitial unit",
/// "show rewarded unit", ...) and its outcome is taken from the flags below.
class ScriptedAdsSdk : public AdsSdk {
public:
    bool initializeAtOnce = true; ///< false: initialised only when CompleteInitialization runs
    bool loadsSucceed = true;
    bool displaysSucceed = true;
    bool rewardOnDisplay = true; ///< a shown rewarded advert pays before it is hidden
    std::vector<std::string> calls;

    void CompleteInitialization();
    int Count(const std::string& call) const;

    void SetAccountKey(const std::string& key) override;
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

    std::string accountKey;

private:
    bool initialized_ = false;
    bool rewardedLoaded_ = false;
};

} // namespace platform

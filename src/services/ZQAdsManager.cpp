/*
 * Drives adverts from one manager that outlives scene changes. Awake claims the shared instance
 * and finds the fake page; Start, if isUsedAdsSDK is set, initialises the service, whose
 * initialized event subscribes the handlers and begins the first loads. From then on the handlers
 * keep the cycle going: a closed, rewarded or failed advert leads to another load. Show requests
 * go either to the fake page or to the service, which sdk() creates on first use, even when that
 * comes before Start.
 */
#include "services/ZQAdsManager.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "services/LocalizationService.h"

namespace Construction {

GW_REFLECT(ZQAdsManager) {
    t.Field("isDebugAds", &ZQAdsManager::isDebugAds);
    t.Field("isNeedBanner", &ZQAdsManager::isNeedBanner);
    t.Field("interstitialId", &ZQAdsManager::interstitialId);
    t.Field("rewardedId", &ZQAdsManager::rewardedId);
    t.Field("bannerId", &ZQAdsManager::bannerId);
    t.Field("bannerType", &ZQAdsManager::bannerType);
    t.Field("isUsedAdsSDK", &ZQAdsManager::isUsedAdsSDK);
    t.Field("adsBackend", &ZQAdsManager::adsBackend);
    t.Field("adCanvasGO", &ZQAdsManager::adCanvasGO);
    t.Field("fakeAdevertButton", &ZQAdsManager::fakeAdevertButton);
    t.Field("fakeAdevertText", &ZQAdsManager::fakeAdevertText);
    // Invoke is given "LoadInterstitial", "LoadRewardedAd" and "CreateBanner" as strings matching
    // names registered here, so rename them together.
    t.Method("ShowInterstitial", &ZQAdsManager::ShowInterstitial);
    t.Method("ShowRewarded", &ZQAdsManager::ShowRewarded);
    t.Method("ShowBanner", &ZQAdsManager::ShowBanner);
    t.Method("HideBanner", &ZQAdsManager::HideBanner);
    t.Method("LoadInterstitialAdsTest", &ZQAdsManager::LoadInterstitialAdsTest);
    t.Method("LoadRewardAdsTest", &ZQAdsManager::LoadRewardAdsTest);
    t.Method("LoadBannerAdsTest", &ZQAdsManager::LoadBannerAdsTest);
    t.Method("LoadInterstitial", &ZQAdsManager::LoadInterstitial);
    t.Method("LoadRewardedAd", &ZQAdsManager::LoadRewardedAd);
    t.Method("CreateBanner", &ZQAdsManager::CreateBanner);
    t.Method("CloseFakeAd", &ZQAdsManager::CloseFakeAd);
}

namespace {

// Searches depth first below root; root itself is not tested. The first match wins: a match nested
// inside the first child is returned before a second child of the same name.
platform::Transform* FindByName(platform::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        platform::Transform* child = root->GetChild(i);
        if (child->gameObject()->name == name) return child;
        if (platform::Transform* deeper = FindByName(child, name)) return deeper;
    }
    return nullptr;
}

bool DebugAds(const ZQAdsManager& ads) {
    // An override that is present wins in both directions: an override of false turns debug
    // adverts off even when isDebugAds is true.
    return platform::AdsSdk::debugAdsOverride().value_or(ads.isDebugAds);
}

} // namespace

// The function-local static is built on first call, so the payer can be installed before any
// manager exists. It starts empty, and callers must test it before calling.
std::function<void(const std::string&, int)>& ZQAdsManager::RewardPayer() {
    static std::function<void(const std::string&, int)> payer;
    return payer;
}

// Asking can itself create the service through sdk(). Without a manager the answer is false.
bool ZQAdsManager::IsAvailableRewarded() {
    ZQAdsManager* ads = Instance();
    platform::AdsSdk* service = ads ? ads->sdk() : nullptr;
    return service && service->IsRewardedReady(ads->rewardedId);
}

bool ZQAdsManager::RequestInterstitial() {
    ZQAdsManager* ads = Instance();
    if (!ads) {
        platform::Log::Info("No ads manager: the interstitial is skipped");
        return false;
    }
    // The result true means only that the request was passed on, not that an advert appeared.
    ads->ShowInterstitial();
    return true;
}

void ZQAdsManager::Awake() {
    // The early return leaves the first manager's instance, page and events untouched; duplicate_
    // also makes Start return before it initialises a service.
    if (ZQAdsManager* first = _instance.get(); first && first != this) {
        duplicate_ = true;
        platform::Log::Info("A second ads manager destroys itself; the first one serves");
        platform::Destroy(gameObject());
        return;
    }
    _instance = this;
    platform::DontDestroyOnLoad(gameObject());

    // References already set are kept; the search by name only fills in those left empty.
    if (!adCanvasGO)
        if (platform::Transform* page = FindByName(transform(), "AdCanvas"))
            adCanvasGO = page->gameObject();
    if (platform::GameObject* page = adCanvasGO.get()) {
        if (!page->GetComponentInParent<platform::Canvas>())
            platform::Log::Error("Ads manager: the fake advert page has no canvas, so it can "
                                 "neither show nor be closed");
        if (!fakeAdevertText)
            if (platform::Transform* text = FindByName(page->transform(), "FakeMessageText"))
                fakeAdevertText = text->gameObject()->GetComponent<platform::Text>();
        if (!fakeAdevertButton)
            if (platform::Transform* button = FindByName(page->transform(), "CloseButton"))
                fakeAdevertButton = button->gameObject()->GetComponent<platform::Button>();
    } else {
        platform::Log::Warning("Ads manager: there is no fake advert page (AdCanvas)");
    }
    if (platform::Button* close = fakeAdevertButton.get())
        close->onClick.AddListener(this, &ZQAdsManager::CloseFakeAd);
    CloseFakeAd();
}

void ZQAdsManager::Start() {
    if (duplicate_) return;
    if (isUsedAdsSDK) InitAdsSdk();
}

void ZQAdsManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that serves, hence
    // the comparison.
    if (_instance.get() == this) _instance.Reset();
    sdk_.reset();
}

// Creates the service once and keeps it, so changing adsBackend after the first call has no
// effect. With an unknown name such as "abc", Create gives null, the error is logged and "house"
// is created instead.
platform::AdsSdk* ZQAdsManager::sdk() {
    if (sdk_) return sdk_.get();
    const std::string name = platform::AdsSdk::backendOverride().value_or(adsBackend);
    sdk_ = platform::AdsSdk::Create(name);
    if (!sdk_) {
        platform::Log::Error("Ads manager: there is no advert service \"" + name +
                             "\"; the house adverts serve");
        sdk_ = platform::AdsSdk::Create("house");
    }
    sdk_->SetTextLookup([](const std::string& key) {
        // The localisation instance is fetched at each lookup rather than captured when the
        // service is made.
        return ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key);
    });
    return sdk_.get();
}

void ZQAdsManager::InitAdsSdk() {
    // A second run would add the initialized handler again, and each event would then be handled
    // twice.
    if (sdkStarted_) return;
    sdkStarted_ = true;
    platform::AdsSdk* service = sdk();
    // Added before Initialize so the event is not missed even if it is raised during that call.
    // The captured this stays valid because the manager owns the service and drops it in
    // OnDestroy.
    service->initialized.Add([this] {
        InitializeInterstitial();
        InitializeRewarded();
    });
    service->SetAccountKey(platform::AdsSdk::ConfiguredAccountKey());
    service->Initialize();
}

// The handlers are added before the first load, so a failure of that very load is already retried.
void ZQAdsManager::InitializeInterstitial() {
    platform::AdsSdk* service = sdk();
    service->interstitialLoadFailed.Add(this, &ZQAdsManager::OnInterstitialFailedEvent);
    service->interstitialDisplayFailed.Add(this, &ZQAdsManager::InterstitialFailedToDisplayEvent);
    service->interstitialHidden.Add(this, &ZQAdsManager::OnInterstitialDismissedEvent);
    LoadInterstitial();
}

void ZQAdsManager::InitializeRewarded() {
    platform::AdsSdk* service = sdk();
    service->rewardedLoadFailed.Add(this, &ZQAdsManager::OnRewardedAdFailedEvent);
    service->rewardedDisplayFailed.Add(this, &ZQAdsManager::OnRewardedAdFailedToDisplayEvent);
    service->rewardedHidden.Add(this, &ZQAdsManager::OnRewardedAdDismissedEvent);
    service->rewardReceived.Add(this, &ZQAdsManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void ZQAdsManager::LoadInterstitial() { sdk()->LoadInterstitial(interstitialId); }

void ZQAdsManager::LoadRewardedAd() { sdk()->LoadRewarded(rewardedId); }

// The delay matters: a load that fails immediately would otherwise lead straight to another with
// no pause.
void ZQAdsManager::OnInterstitialFailedEvent(std::string, int) { Invoke("LoadInterstitial", 3); }

void ZQAdsManager::InterstitialFailedToDisplayEvent(std::string, int) { LoadInterstitial(); }

void ZQAdsManager::OnInterstitialDismissedEvent(std::string) {
    // Listeners are told before the next load is requested.
    InterstitialCompleted.Invoke();
    LoadInterstitial();
}

void ZQAdsManager::OnRewardedAdFailedEvent(std::string, int) { Invoke("LoadRewardedAd", 3); }

void ZQAdsManager::OnRewardedAdFailedToDisplayEvent(std::string, int) { LoadRewardedAd(); }

void ZQAdsManager::OnRewardedAdDismissedEvent(std::string) {
    IncentivizedIncomplited.Invoke();
    LoadRewardedAd();
}

void ZQAdsManager::OnRewardedAdReceivedRewardEvent(std::string, std::string label, int amount) {
    // The reward is paid before the event, so listeners to IncentivizedComplited see the profile
    // after payment. Calling an empty std::function would throw, hence the test; the event is
    // raised even when no payer is installed.
    if (RewardPayer()) RewardPayer()(label, amount);
    IncentivizedComplited.Invoke();
    LoadRewardedAd();
}

void ZQAdsManager::ShowInterstitial() {
    // Debug mode returns before sdk() is reached, so the fake page needs no advert service.
    if (DebugAds(*this)) {
        ShowFakeAd("Interstitial");
        return;
    }
    sdk()->ShowInterstitial(interstitialId);
}

void ZQAdsManager::ShowRewarded() {
    if (DebugAds(*this)) {
        ShowFakeAd("Incentivized");
        return;
    }
    sdk()->ShowRewarded(rewardedId);
}

void ZQAdsManager::ShowBanner() {
    // Only schedules CreateBanner, 2 seconds ahead; with isNeedBanner off the request does
    // nothing.
    if (isNeedBanner) Invoke("CreateBanner", 2);
}

void ZQAdsManager::HideBanner() { sdk()->DestroyBanner(bannerId); }

void ZQAdsManager::LoadInterstitialAdsTest() {
    // Without this check, LoadInterstitial would create the service through sdk() even where it is
    // switched off.
    if (isUsedAdsSDK) LoadInterstitial();
}

void ZQAdsManager::LoadRewardAdsTest() {
    if (isUsedAdsSDK) LoadRewardedAd();
}

void ZQAdsManager::CreateBanner() {
    platform::AdsSdk* service = sdk();
    // Any type other than TopCenter places the banner at the bottom. The banner must exist before
    // its colour is set, and it is shown last so that it appears already coloured.
    service->CreateBanner(bannerId, bannerType == BannerType::TopCenter
                                        ? platform::BannerPosition::TopCenter
                                        : platform::BannerPosition::BottomCenter);
    service->SetBannerBackgroundColor(bannerId, platform::Color{1, 1, 1, 1});
    service->ShowBanner(bannerId);
}

// The page and its text are each optional; with neither, the call does nothing.
void ZQAdsManager::ShowFakeAd(const std::string& message) {
    if (platform::GameObject* page = adCanvasGO.get()) page->SetActive(true);
    if (platform::Text* text = fakeAdevertText.get()) text->SetText(message);
}

// The page is hidden first, so listeners run with it already inactive.
void ZQAdsManager::CloseFakeAd() {
    if (platform::GameObject* page = adCanvasGO.get()) page->SetActive(false);
    InterstitialCompleted.Invoke();
}

} // namespace Construction

/*
 * Serves adverts from a JSON list as full-screen pages and banner strips, and answers through
 * events. Initialize fills the lists, a load only sets a ready flag, and a show uses that flag up
 * once ShowPage has built the page and paused the game. ClosePage, run by the page's buttons,
 * removes the page, lets the game go on and then reports the outcome. Interstitial and rewarded
 * adverts have separate lists, flags and turns but share one page slot. Banners are kept apart,
 * one per unit, and do not pause the game.
 */
#include "platform/services/internal/HouseAdsSdk.h"

#include "platform/audio/Audio.h"
#include "platform/core/Instantiate.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
constexpr const char* kContent = "ads/house_ads.json";
constexpr int kNoFill = 204;     // a load with no advert of that kind to serve
constexpr int kNotLoaded = -1;   // a show before a load succeeded
constexpr int kPageMissing = -2; // the page template cannot be built

// A null root, a path that is not found and a missing component all give null, so a template may
// leave out a part and the caller just skips it.
template <class T> T* ChildComponent(GameObject* root, std::string_view path) {
    Transform* child = root ? root->transform()->Find(path) : nullptr;
    return child ? child->gameObject()->GetComponent<T>() : nullptr;
}
} // namespace

HouseAdsSdk::~HouseAdsSdk() {
    // The page's buttons hold lambdas that capture this, so the page must go with the SDK. The
    // game is released as well, but no hidden event is sent.
    if (GameObject* page = page_.get()) Destroy(page);
    ReleaseGame();
    for (auto& [unit, banner] : banners_)
        if (GameObject* object = banner.get()) Destroy(object);
}

void HouseAdsSdk::Initialize() {
    if (initialized_) return;
    std::string error;
    const Json* content = Resources::LoadJson(kContent, &error);
    if (!content || !content->is_object()) {
        Log::Error(std::string("House adverts: ") + kContent + " cannot be read (" + error +
                   "); no advert will be served");
    } else {
        pageTemplate_ = content->value("page", "");
        bannerTemplate_ = content->value("banner", "");
        if (const auto found = content->find("adverts");
            found != content->end() && found->is_array()) {
            // Entries that are not objects are skipped; a kind other than "rewarded", or none,
            // files the advert under the interstitials.
            for (const Json& entry : *found) {
                if (!entry.is_object()) continue;
                Advert advert;
                advert.picture = entry.value("picture", "");
                advert.line = entry.value("line", "");
                advert.rewardLabel = entry.value("rewardLabel", "");
                advert.rewardAmount = entry.value("rewardAmount", 0);
                (entry.value("kind", "") == "rewarded" ? rewarded_ : interstitials_)
                    .push_back(std::move(advert));
            }
        }
        if (const auto found = content->find("banners");
            found != content->end() && found->is_array())
            for (const Json& line : *found)
                if (line.is_string()) bannerLines_.push_back(line.get<std::string>());
    }
    // Set even when the content could not be read: the lists are then empty and each load answers
    // kNoFill. It comes before the event so that a listener may load at once.
    initialized_ = true;
    initialized.Invoke();
}

// No advert is picked here; the flag only says that the list has one. The event fires inside this
// call, so listeners must be attached before it.
void HouseAdsSdk::LoadInterstitial(const std::string& unit) {
    interstitialReady_ = initialized_ && !interstitials_.empty();
    if (interstitialReady_)
        interstitialLoaded.Invoke(unit);
    else
        interstitialLoadFailed.Invoke(unit, kNoFill);
}

void HouseAdsSdk::LoadRewarded(const std::string& unit) {
    rewardedReady_ = initialized_ && !rewarded_.empty();
    if (rewardedReady_)
        rewardedLoaded.Invoke(unit);
    else
        rewardedLoadFailed.Invoke(unit, kNoFill);
}

bool HouseAdsSdk::IsRewardedReady(const std::string&) const { return rewardedReady_; }

void HouseAdsSdk::ShowInterstitial(const std::string& unit) {
    // A page already up, of either kind, gives the same code as a missing load, and the ready flag
    // keeps its value.
    if (!interstitialReady_ || page_) {
        interstitialDisplayFailed.Invoke(unit, kNotLoaded);
        return;
    }
    if (!ShowPage(Kind::Interstitial, unit)) {
        interstitialDisplayFailed.Invoke(unit, kPageMissing);
        return;
    }
    // Cleared only once the page is up, so a page that cannot be built does not use up the load.
    interstitialReady_ = false;
}

void HouseAdsSdk::ShowRewarded(const std::string& unit) {
    if (!rewardedReady_ || page_) {
        rewardedDisplayFailed.Invoke(unit, kNotLoaded);
        return;
    }
    if (!ShowPage(Kind::Rewarded, unit)) {
        rewardedDisplayFailed.Invoke(unit, kPageMissing);
        return;
    }
    rewardedReady_ = false;
    // Sent after the flag is cleared, so a listener that loads the next advert here keeps its new
    // ready state.
    rewardedDisplayed.Invoke(unit);
}

bool HouseAdsSdk::ShowPage(Kind kind, const std::string& unit) {
    std::vector<Advert>& list = kind == Kind::Rewarded ? rewarded_ : interstitials_;
    size_t& next = kind == Kind::Rewarded ? nextRewarded_ : nextInterstitial_;
    if (list.empty() || pageTemplate_.empty()) return false;
    std::string error;
    Template* source = Resources::LoadTemplate(pageTemplate_, &error);
    if (!source) {
        Log::Error("House adverts: the page " + pageTemplate_ + " cannot be built (" + error + ")");
        return false;
    }
    GameObject* page = Instantiate(*source);
    // The screens do not wait for an advert: a page shown just before a scene change stays
    // up in the next scene until it is closed.
    DontDestroyOnLoad(page);
    page_ = page;
    HoldGame();
    pageKind_ = kind;
    pageUnit_ = unit;
    // Adverts take turns: with three in the list, next goes 0, 1, 2, 0. ClosePage reads the reward
    // from this copy.
    pageAdvert_ = list[next % list.size()];
    next = (next + 1) % list.size();

    if (auto* picture = ChildComponent<Image>(page, "Panel/Picture"))
        picture->sprite = pageAdvert_.picture;
    if (auto* line = ChildComponent<Text>(page, "Panel/Line"))
        line->SetText(Lookup(pageAdvert_.line));
    if (auto* badge = ChildComponent<Text>(page, "Panel/Badge"))
        badge->SetText(
            Lookup(kind == Kind::Rewarded ? "ads.house.rewardedBadge" : "ads.house.badge"));
    if (auto* close = ChildComponent<Button>(page, "Panel/CloseButton")) {
        // Closing this way brings no reward, even on a rewarded page.
        close->onClick.AddListener([this] { ClosePage(false); });
        // Alone on an interstitial's page, the close button sits in the middle.
        if (auto* rect = close->GetComponent<RectTransform>(); rect && kind == Kind::Interstitial)
            rect->anchoredPosition.x = 0;
    }
    if (Transform* reward = page->transform()->Find("Panel/RewardButton")) {
        reward->gameObject()->SetActive(kind == Kind::Rewarded);
        if (auto* button = reward->gameObject()->GetComponent<Button>())
            button->onClick.AddListener([this] { ClosePage(true); });
        if (auto* label = ChildComponent<Text>(reward->gameObject(), "Label"))
            label->SetText(Lookup("ads.house.collect") + " " +
                           std::to_string(pageAdvert_.rewardAmount));
    }
    return true;
}

void HouseAdsSdk::HoldGame() {
    // A second hold would record the zero scale and paused sound of the first, and the release
    // would then leave the game frozen.
    if (holding_) return;
    holding_ = true;
    heldTimeScale_ = Time::timeScale();
    heldAudioPaused_ = Audio::paused();
    Time::SetTimeScale(0);
    Audio::SetPaused(true);
}

void HouseAdsSdk::ReleaseGame() {
    if (!holding_) return;
    holding_ = false;
    // A screen that changed the clock or the sound while the page was up (the loading page
    // of a scene change resumes the game) has the last word.
    if (Time::timeScale() == 0) Time::SetTimeScale(heldTimeScale_);
    if (Audio::paused()) Audio::SetPaused(heldAudioPaused_);
}

// A second press finds no page and does nothing, so a page pays its reward at most once. The slot
// is emptied and the game released before the events, so a listener starts from a running game.
void HouseAdsSdk::ClosePage(bool rewarded) {
    GameObject* page = page_.get();
    if (!page) return;
    page_.Reset();
    Destroy(page);
    ReleaseGame();
    // Copied, since a listener that shows another page overwrites pageUnit_ while events are still
    // going out.
    const std::string unit = pageUnit_;
    if (pageKind_ == Kind::Interstitial) {
        interstitialHidden.Invoke(unit);
        return;
    }
    if (rewarded) rewardReceived.Invoke(unit, pageAdvert_.rewardLabel, pageAdvert_.rewardAmount);
    rewardedHidden.Invoke(unit);
}

void HouseAdsSdk::CreateBanner(const std::string& unit, BannerPosition position) {
    // The old banner goes first, so a unit has at most one, and none if the new one cannot be
    // built.
    DestroyBanner(unit);
    if (bannerTemplate_.empty()) return;
    std::string error;
    Template* source = Resources::LoadTemplate(bannerTemplate_, &error);
    if (!source) {
        Log::Error("House adverts: the banner " + bannerTemplate_ + " cannot be built (" + error +
                   ")");
        return;
    }
    GameObject* banner = Instantiate(*source);
    DontDestroyOnLoad(banner);
    banner->SetActive(false);
    if (auto* strip = ChildComponent<RectTransform>(banner, "Strip")) {
        // Anchors and pivot share this height: 1 lines up the strip's top edge with its parent's
        // top, 0 does the same at the bottom. Positions other than TopCenter go to the bottom.
        const float y = position == BannerPosition::TopCenter ? 1.0f : 0.0f;
        strip->anchorMin = {0.5f, y};
        strip->anchorMax = {0.5f, y};
        strip->pivot = {0.5f, y};
        strip->anchoredPosition = {0, 0};
    }
    if (auto* line = ChildComponent<Text>(banner, "Strip/Line"); line && !bannerLines_.empty()) {
        line->SetText(Lookup(bannerLines_[nextBanner_ % bannerLines_.size()]));
        nextBanner_ = (nextBanner_ + 1) % bannerLines_.size();
    }
    banners_[unit] = banner;
}

void HouseAdsSdk::SetBannerBackgroundColor(const std::string& unit, const Color& color) {
    auto found = banners_.find(unit);
    if (found == banners_.end() || !found->second) return;
    if (auto* strip = ChildComponent<Image>(found->second.get(), "Strip")) strip->color = color;
}

void HouseAdsSdk::ShowBanner(const std::string& unit) {
    auto found = banners_.find(unit);
    if (found != banners_.end() && found->second) found->second->SetActive(true);
}

void HouseAdsSdk::DestroyBanner(const std::string& unit) {
    auto found = banners_.find(unit);
    // CreateBanner calls this for units that have no banner yet, so an unknown unit is no error.
    if (found == banners_.end()) return;
    if (GameObject* banner = found->second.get()) Destroy(banner);
    banners_.erase(found);
}

} // namespace platform

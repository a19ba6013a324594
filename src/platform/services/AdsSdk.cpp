/*
 * Keeps two process-wide overrides, finds and checks the account key, makes back-ends by name and
 * implements the scripted one. A scripted load or show first adds its line to `calls`, then raises
 * its outcome events before it returns, so a listener runs inside the call and already finds it
 * recorded. The outcome flags are read during each call and must be set beforehand.
 */
#include "platform/services/AdsSdk.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"
#include "platform/services/internal/HouseAdsSdk.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {
// Built on first use, so it does not depend on the order of static initialisation. Setter and
// getter share this one object; nullopt means no choice was made.
std::optional<std::string>& BackendOverride() {
    static std::optional<std::string> value;
    return value;
}
std::optional<bool>& DebugAdsOverride() {
    static std::optional<bool> value;
    return value;
}
// An 86-character key saved with a final newline would count 87 and be refused, hence the
// trimming. Text of whitespace alone is emptied by the first loop, and substr(0) then gives "".
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}
} // namespace

bool AdsSdk::IsValidAccountKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
           });
}

std::string AdsSdk::ConfiguredAccountKey() {
    std::string key;
    std::string source;
    // A variable set to "" counts as unset and the file is tried. Any other value decides alone:
    // an invalid one does not fall back to the file.
    if (const char* value = std::getenv("GROUNDWORK_ADS_KEY"); value && *value) {
        key = Trimmed(value);
        source = "GROUNDWORK_ADS_KEY";
    } else {
        const std::string file = Paths::DataFile("ads.key");
        if (FileSystem::Exists(file))
            if (std::optional<std::string> text = FileSystem::ReadText(file)) {
                key = Trimmed(*text);
                source = file;
            }
    }
    // Having no key is a normal state, so it gives no warning.
    if (key.empty()) return {};
    if (!IsValidAccountKey(key)) {
        // The value is a secret of the publishing account: never write it out, not even a
        // wrong one.
        Log::Warning("The advert account key in " + source +
                     " is not valid (it must be 86 letters, digits, '-' or '_'); it is not used");
        return {};
    }
    return key;
}

std::unique_ptr<AdsSdk> AdsSdk::Create(const std::string& name) {
    if (name == "house") return std::make_unique<HouseAdsSdk>();
    if (name == "scripted") return std::make_unique<ScriptedAdsSdk>();
    return nullptr;
}

void AdsSdk::SetBackendOverride(std::optional<std::string> name) {
    BackendOverride() = std::move(name);
}
const std::optional<std::string>& AdsSdk::backendOverride() { return BackendOverride(); }
void AdsSdk::SetDebugAdsOverride(std::optional<bool> debugAds) { DebugAdsOverride() = debugAds; }
const std::optional<bool>& AdsSdk::debugAdsOverride() { return DebugAdsOverride(); }

// ---- the scripted back-end ----------------------------------------------------------------

void ScriptedAdsSdk::CompleteInitialization() {
    if (initialized_) return;
    // Set before the event, so listeners see IsInitialized() true and a nested call cannot raise
    // the event twice.
    initialized_ = true;
    initialized.Invoke();
}

int ScriptedAdsSdk::Count(const std::string& call) const {
    // Whole lines are compared: "load rewarded" does not count "load rewarded a".
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedAdsSdk::SetAccountKey(const std::string& key) {
    // The line omits the key; tests read it from accountKey.
    calls.push_back("set key");
    accountKey = key;
}

void ScriptedAdsSdk::Initialize() {
    calls.push_back("initialize");
    if (initializeAtOnce) CompleteInitialization();
}

void ScriptedAdsSdk::LoadInterstitial(const std::string& unit) {
    calls.push_back("load interstitial " + unit);
    if (loadsSucceed)
        interstitialLoaded.Invoke(unit);
    else
        interstitialLoadFailed.Invoke(unit, 204);
}

void ScriptedAdsSdk::ShowInterstitial(const std::string& unit) {
    calls.push_back("show interstitial " + unit);
    if (displaysSucceed)
        interstitialHidden.Invoke(unit);
    else
        interstitialDisplayFailed.Invoke(unit, -1);
}

void ScriptedAdsSdk::LoadRewarded(const std::string& unit) {
    calls.push_back("load rewarded " + unit);
    // Updated before the event, so a listener asking IsRewardedReady gets the new state. A failed
    // load also clears an earlier success.
    rewardedLoaded_ = loadsSucceed;
    if (loadsSucceed)
        rewardedLoaded.Invoke(unit);
    else
        rewardedLoadFailed.Invoke(unit, 204);
}

void ScriptedAdsSdk::ShowRewarded(const std::string& unit) {
    calls.push_back("show rewarded " + unit);
    // A failed display leaves the loaded flag as it was.
    if (!displaysSucceed) {
        rewardedDisplayFailed.Invoke(unit, -1);
        return;
    }
    // Cleared before the events: a listener may load the next advert from rewardedHidden, and
    // clearing afterwards would wipe that result.
    rewardedLoaded_ = false;
    rewardedDisplayed.Invoke(unit);
    if (rewardOnDisplay) rewardReceived.Invoke(unit, "money", 1);
    rewardedHidden.Invoke(unit);
}

// One flag serves every unit, so loading "a" makes "b" ready too.
bool ScriptedAdsSdk::IsRewardedReady(const std::string&) const { return rewardedLoaded_; }

void ScriptedAdsSdk::CreateBanner(const std::string& unit, BannerPosition position) {
    calls.push_back("create banner " + unit +
                    (position == BannerPosition::TopCenter ? " top" : " bottom"));
}
void ScriptedAdsSdk::SetBannerBackgroundColor(const std::string& unit, const Color& color) {
    calls.push_back(
        "banner colour " + unit +
        (color.r == 1 && color.g == 1 && color.b == 1 && color.a == 1 ? " white" : " other"));
}
void ScriptedAdsSdk::ShowBanner(const std::string& unit) { calls.push_back("show banner " + unit); }
void ScriptedAdsSdk::DestroyBanner(const std::string& unit) {
    calls.push_back("destroy banner " + unit);
}

} // namespace platform

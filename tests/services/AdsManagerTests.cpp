/*
 * Runs an ads manager in a small test world against a scripted service that records its calls as
 * text, then counts those calls. The fixture builds the manager with its fake page, and the tests
 * move time with Step and Simulate, so loads, retries and the delayed banner can be checked at
 * chosen moments. The events and the reward payer are static: the fixture clears them before and
 * after a test, and the debug override after it. One test uses the house service instead, and the
 * last two check the account key without a manager.
 */
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/internal/HouseAdsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/ZQAdsManager.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Construction;
using platform::ScriptedAdsSdk;
using testing_support::TestWorld;

namespace {

// Globals, so that listeners without captures can count. Reset puts them back to zero, because a
// count left by one test would be added to the next one's.
int completed = 0, rewardedDone = 0, rewardedClosed = 0;
void CountCompleted() { ++completed; }

// The three events belong to the class and outlive a test: each test starts with none.
struct Ads : ::testing::Test {
    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so both calls of Reset run while the world exists.
    TestWorld test;

    Ads() { Reset(); }
    ~Ads() override {
        Reset();
        // The fake page test sets the override to false. Left in place, it would outrank
        // isDebugAds in later tests of the same process.
        platform::AdsSdk::SetDebugAdsOverride(std::nullopt);
    }
    static void Reset() {
        ZQAdsManager::InterstitialCompleted.Clear();
        ZQAdsManager::IncentivizedComplited.Clear();
        ZQAdsManager::IncentivizedIncomplited.Clear();
        // RewardPayer gives a reference, so this replaces the stored function. Tests put lambdas
        // there that hold references to their own locals, which must not be called once the test
        // has returned.
        ZQAdsManager::RewardPayer() = nullptr;
        completed = rewardedDone = rewardedClosed = 0;
    }

    // An ads manager with its fake page (AdCanvas, FakeMessageText, CloseButton), set up
    // before its first frame.
    ZQAdsManager* Make(const std::string& backend = "scripted",
                       const std::function<void(ZQAdsManager&)>& setup = nullptr) {
        // The page and its named children are built before the manager. No test hands them over:
        // adCanvasGO, fakeAdevertText and fakeAdevertButton are read later as the manager found
        // them.
        auto* root = platform::GameObject::Create("Ads");
        auto* page = platform::GameObject::Create("AdCanvas", root->transform());
        page->AddComponent<platform::Canvas>();
        platform::GameObject::Create("FakeMessageText", page->transform())
            ->AddComponent<platform::Text>();
        platform::GameObject::Create("CloseButton", page->transform())
            ->AddComponent<platform::Button>();
        auto* ads = root->AddComponent<ZQAdsManager>();
        // Set once the component exists but before its first frame. The service is therefore
        // chosen after AddComponent has returned, and a backend named here still takes effect.
        ads->adsBackend = backend;
        // An empty std::function tests false, so callers without special settings pass none. Flags
        // set here are in place before the first frame.
        if (setup) setup(*ads);
        return ads;
    }
    static ScriptedAdsSdk& Scripted(ZQAdsManager& ads) {
        // The cast gives null for another kind of service and is dereferenced at once, so call
        // this only for a manager made with the scripted backend.
        return *dynamic_cast<ScriptedAdsSdk*>(ads.sdk());
    }
};

} // namespace

TEST_F(Ads, ASecondManagerDestroysItselfAndTheFirstKeepsServing) {
    ZQAdsManager* first = Make();
    test.Step();
    // A Ref turns false when its object is destroyed, so it can still be asked after the next
    // Step; a raw pointer would dangle there.
    platform::Ref<ZQAdsManager> second = Make();
    EXPECT_TRUE(second->isDuplicate());
    test.Step();
    EXPECT_FALSE(second) << "the second manager's object is destroyed";
    EXPECT_EQ(ZQAdsManager::Instance(), first);
    first->ShowInterstitial();
    EXPECT_EQ(Scripted(*first).Count("show interstitial interstitial"), 1);
    EXPECT_EQ(Scripted(*first).Count("initialize"), 1) << "the service is started once";
}

TEST_F(Ads, AListenerSubscribedBeforeTheManagerIsCalledOnceAtItsCreation) {
    ZQAdsManager::InterstitialCompleted.Add(&CountCompleted);
    Make();
    // No Step has run yet, so the event is raised while the component is being added. Tests that
    // subscribe after Make do not count this call.
    EXPECT_EQ(completed, 1);
    test.Step();
    Make();
    test.Step();
    EXPECT_EQ(completed, 1) << "a manager that destroys itself raises nothing";
}

TEST_F(Ads, TheFakePageStandsForEitherAdvertAndItsButtonRaisesTheEventOncePerPress) {
    ZQAdsManager* ads = Make("scripted", [](ZQAdsManager& a) { a.isDebugAds = true; });
    test.Step();
    ZQAdsManager::InterstitialCompleted.Add(&CountCompleted);
    platform::GameObject* page = ads->adCanvasGO.get();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->activeSelf()) << "hidden after creation";

    for (const char* message : {"Interstitial", "Incentivized"}) {
        // The count runs on through both rounds, so each compares with its own start: 0 to 1 for
        // the first message, 1 to 2 for the second.
        const int before = completed;
        if (std::string(message) == "Interstitial")
            ads->ShowInterstitial();
        else
            ads->ShowRewarded();
        EXPECT_TRUE(page->activeSelf());
        EXPECT_EQ(ads->fakeAdevertText->text, message);
        ads->fakeAdevertButton->Press();
        EXPECT_FALSE(page->activeSelf());
        // InterstitialCompleted is raised for the rewarded message too: on the fake page one
        // button and one event serve both kinds.
        EXPECT_EQ(completed, before + 1) << message;
        ads->fakeAdevertButton->Press(); // the page is hidden: its button is gone
        EXPECT_EQ(completed, before + 1) << message;
    }
    EXPECT_EQ(Scripted(*ads).Count("show interstitial interstitial"), 0);
    EXPECT_EQ(Scripted(*ads).Count("show rewarded rewarded"), 0);

    // The command line's choice wins over the scene's.
    platform::AdsSdk::SetDebugAdsOverride(false);
    // isDebugAds is still true here, so only the override can send this call to the service.
    ads->ShowInterstitial();
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(Scripted(*ads).Count("show interstitial interstitial"), 1);
}

TEST_F(Ads, FailedLoadsAreRetriedEveryThreeSecondsUntilOneSucceeds) {
    ZQAdsManager* ads = Make();
    // Set before the first Step, which starts the loads, so that the first attempts already fail.
    Scripted(*ads).loadsSucceed = false;
    test.Step();
    ScriptedAdsSdk& sdk = Scripted(*ads);
    for (const char* kind : {"load interstitial interstitial", "load rewarded rewarded"})
        EXPECT_EQ(sdk.Count(kind), 1) << kind;
    // The clock of the retries: 2.9 s is just short of the first one, 3.1 s is past it, 6.1 s past
    // the second. The third, by 9.1 s, succeeds as the fourth load.
    test.Simulate(2.9f);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 1);
    test.Simulate(0.2f);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 2);
    EXPECT_EQ(sdk.Count("load rewarded rewarded"), 2);
    test.Simulate(3.0f);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 3);
    EXPECT_EQ(sdk.Count("load rewarded rewarded"), 3);
    sdk.loadsSucceed = true;
    test.Simulate(3.0f);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 4);
    // Nine seconds would hold three more retries if the success had not ended them.
    test.Simulate(9.0f);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 4) << "no retry after a success";
    EXPECT_EQ(sdk.Count("load rewarded rewarded"), 4);
}

TEST_F(Ads, LoadingWaitsForTheServiceAndEveryClosedOrFailedAdvertLoadsAFreshOne) {
    ZQAdsManager* ads = Make();
    ScriptedAdsSdk& sdk = Scripted(*ads);
    sdk.initializeAtOnce = false;
    test.Step(3);
    // The whole list is compared, so a load sent during these three frames would fail the test, as
    // would a key set after the start.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"set key", "initialize"}));
    sdk.CompleteInitialization();
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 1);
    EXPECT_EQ(sdk.Count("load rewarded rewarded"), 1);

    ZQAdsManager::InterstitialCompleted.Add(&CountCompleted);
    ads->ShowInterstitial();
    // The scripted advert opens and closes within the call, so its event and the next load can be
    // checked without a Step.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 2);
    sdk.displaysSucceed = false;
    ads->ShowInterstitial();
    EXPECT_EQ(completed, 1) << "an advert that was not shown does not report its end";
    EXPECT_EQ(sdk.Count("load interstitial interstitial"), 3) << "reloaded at once";

    std::vector<std::string> paid;
    ZQAdsManager::RewardPayer() = [&](const std::string& label, int amount) {
        paid.push_back(label + " " + std::to_string(amount));
    };
    ZQAdsManager::IncentivizedComplited.Add([] { ++rewardedDone; });
    ZQAdsManager::IncentivizedIncomplited.Add([] { ++rewardedClosed; });
    sdk.displaysSucceed = true;
    EXPECT_TRUE(ZQAdsManager::IsAvailableRewarded());
    ads->ShowRewarded();
    EXPECT_EQ(paid, std::vector<std::string>{"money 1"});
    EXPECT_EQ(rewardedDone, 1);
    // One paid advert raises both events. A listener to IncentivizedIncomplited must not take the
    // call as proof that no reward was given.
    EXPECT_EQ(rewardedClosed, 1);
    EXPECT_EQ(sdk.Count("load rewarded rewarded"), 3) << "after the reward and after the close";
}

TEST_F(Ads, WithTheServiceSwitchedOffNothingStartsButAShowStillGoesToTheService) {
    ZQAdsManager* ads = Make("scripted", [](ZQAdsManager& a) { a.isUsedAdsSDK = false; });
    // Four seconds cover the first frame and a whole retry period. The explicit load calls that
    // follow are held back by the same flag.
    test.Simulate(4.0f);
    ads->LoadInterstitialAdsTest();
    ads->LoadRewardAdsTest();
    EXPECT_TRUE(Scripted(*ads).calls.empty());
    ads->ShowInterstitial();
    EXPECT_EQ(Scripted(*ads).calls, std::vector<std::string>{"show interstitial interstitial"});
}

TEST_F(Ads, TheBannerComesTwoSecondsAfterItIsAskedForAndOnlyWhenWanted) {
    ZQAdsManager* ads = Make();
    test.Step();
    ScriptedAdsSdk& sdk = Scripted(*ads);
    ads->ShowBanner();
    // Three seconds outlast the two-second delay, so a banner that was merely late would be found
    // here.
    test.Simulate(3.0f);
    EXPECT_EQ(sdk.Count("create banner banner bottom"), 0) << "not wanted";
    ads->isNeedBanner = true;
    ads->ShowBanner();
    // 1.9 s and then 2.1 s after the request lie on either side of the delay.
    test.Simulate(1.9f);
    EXPECT_EQ(sdk.Count("create banner banner bottom"), 0);
    test.Simulate(0.2f);
    EXPECT_EQ(sdk.Count("create banner banner bottom"), 1);
    EXPECT_EQ(sdk.Count("banner colour banner white"), 1);
    EXPECT_EQ(sdk.Count("show banner banner"), 1);
    ads->HideBanner();
    EXPECT_EQ(sdk.Count("destroy banner banner"), 1);
}

// The house adverts as shipped: a page with the picture and the line, closed by its button;
// the rewarded one pays before it closes.
TEST_F(Ads, AHouseAdvertShowsItsPageAndItsButtonsEndIt) {
    testing_support::UseShippedContent();
    ZQAdsManager* ads = Make("house");
    test.Step();
    auto* house = dynamic_cast<platform::HouseAdsSdk*>(ads->sdk());
    ASSERT_NE(house, nullptr);
    ZQAdsManager::InterstitialCompleted.Add(&CountCompleted);
    ads->ShowInterstitial();
    ASSERT_NE(house->page(), nullptr);
    platform::Transform* panel = house->page()->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const std::string line =
        panel->Find("Line")->gameObject()->GetComponent<platform::Text>()->text;
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find("ads."), std::string::npos) << "the line is the text, not its key";
    // Both kinds of advert use a panel with this button; it is inactive for an interstitial and
    // active for a rewarded one.
    EXPECT_FALSE(panel->Find("RewardButton")->gameObject()->activeSelf());
    ads->ShowInterstitial(); // a second one while the page is up is refused
    // The game under the page stands still and quiet, and goes on when it closes.
    EXPECT_EQ(platform::Time::timeScale(), 0);
    EXPECT_TRUE(platform::Audio::paused());
    panel->Find("CloseButton")->gameObject()->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(house->page(), nullptr);
    // One event for two calls of ShowInterstitial: the refused one was not queued, or the page
    // would still be up after the press.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(platform::Time::timeScale(), 1);
    EXPECT_FALSE(platform::Audio::paused());

    int paid = 0;
    ZQAdsManager::RewardPayer() = [&](const std::string& label, int amount) {
        if (label == "money") paid += amount;
    };
    ASSERT_TRUE(ZQAdsManager::IsAvailableRewarded());
    ads->ShowRewarded();
    ASSERT_NE(house->page(), nullptr);
    platform::Transform* reward = house->page()->transform()->Find("Panel/RewardButton");
    EXPECT_TRUE(reward->gameObject()->activeSelf());
    reward->gameObject()->GetComponent<platform::Button>()->Press();
    // The scripted service paid 1 under the same label, so the amount depends on the backend in
    // use.
    EXPECT_EQ(paid, 500);
    EXPECT_EQ(house->page(), nullptr);
    test.Step();
    EXPECT_TRUE(ZQAdsManager::IsAvailableRewarded()) << "a fresh one was loaded";
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(AdsAccountKey, OnlyEightySixLettersDigitsDashesAndUnderscoresAreAKey) {
    // 80 letters plus the six characters of "Z9-_x0" make 86. The variants with a space or a
    // semicolon keep that length, so only the character can fail them.
    const std::string good(80, 'a');
    EXPECT_TRUE(platform::AdsSdk::IsValidAccountKey(good + "Z9-_x0"));
    EXPECT_FALSE(platform::AdsSdk::IsValidAccountKey(good + "Z9-_x"));   // 85
    EXPECT_FALSE(platform::AdsSdk::IsValidAccountKey(good + "Z9-_x00")); // 87
    EXPECT_FALSE(platform::AdsSdk::IsValidAccountKey(good + "Z9 _x0"));
    EXPECT_FALSE(platform::AdsSdk::IsValidAccountKey(good + "Z9;_x0"));
    EXPECT_FALSE(platform::AdsSdk::IsValidAccountKey(""));
}

TEST(AdsAccountKey, AWrongKeyIsRefusedWithoutShowingIt) {
    TestWorld test;
    // 85 letters and "!" have the right length, so it is the last character that gets this key
    // refused.
    const std::string secret = std::string(85, 'q') + "!";
    setenv("GROUNDWORK_ADS_KEY", secret.c_str(), 1);
    EXPECT_EQ(platform::AdsSdk::ConfiguredAccountKey(), "");
    const std::string good(86, 'k');
    setenv("GROUNDWORK_ADS_KEY", good.c_str(), 1);
    EXPECT_EQ(platform::AdsSdk::ConfiguredAccountKey(), good);
    // The environment belongs to the process; a key left in it would be seen by later tests.
    unsetenv("GROUNDWORK_ADS_KEY");
    // Looks for runs of four letters, so even a shortened key in the log would be found, whether
    // it was the refused or the accepted one.
    for (const auto& entry : platform::Log::Captured()) {
        EXPECT_EQ(entry.text.find("qqqq"), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find("kkkk"), std::string::npos) << entry.text;
    }
}

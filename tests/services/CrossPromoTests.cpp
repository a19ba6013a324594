/*
 * Checks how a promo list is parsed, when a banner runs, and which addresses the store, share and
 * social buttons build and open. Opened addresses go to a recording handler for the length of a
 * test, so they are compared as text. CrossPromoData::isCrossShowed is static and outlives a
 * world, so the test that depends on it resets it at both ends. The prefix tables are tried with
 * rows written in the test, and the address filter with good and bad examples.
 */
#include "platform/core/GameObject.h"
#include "platform/services/OpenUrl.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/CrossPromo.h"
#include "services/Links.h"
#include "services/StoreLinks.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::LogLevel;
using testing_support::TestWorld;

namespace {

// Records the addresses the game opens instead of opening them.
struct OpenedLinks {
    std::vector<std::string> opened;
    OpenedLinks() {
        // The handler holds this object's address, so the object must not be moved or copied, and
        // its destructor has to take the handler away before the list is gone.
        platform::OpenUrl::SetHandlerForTests([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    ~OpenedLinks() { platform::OpenUrl::SetHandlerForTests(nullptr); }
};

std::vector<std::string> Bundles(const CrossPromoBanner& banner) {
    std::vector<std::string> out;
    // Joins the three fields with bars. "a.png|com.one.game|" ends in a bar because its third
    // field is empty or was not given.
    for (const CrossGame& game : banner.tempBase)
        out.push_back(game.img + "|" + game.bundle + "|" + game.iosId);
    return out;
}

CrossPromoBanner* MakeBanner(TestWorld& test, bool onceShow) {
    auto* canvas = test.Make<platform::Canvas>("Canvas");
    auto* banner = platform::GameObject::Create("Banner", canvas->transform());
    banner->AddComponent<platform::Image>();
    auto* promo = banner->AddComponent<CrossPromoBanner>();
    // Set before the first frame, in which a banner may already start its routine.
    promo->onceShow = onceShow;
    return promo;
}

} // namespace

TEST(CrossPromoList, LinesFieldsAndTheRunningGame) {
    TestWorld test;
    CrossPromoBanner* banner = test.Make<CrossPromoBanner>("Banner");
    struct Case {
        const char* name;
        std::string text;
        bool removeThisApp;
        std::vector<std::string> expected;
    };
    // The running game is org.groundwork.game. CR, LF and CR LF each end a line, and fields after
    // the third are dropped, as "extra" is. A line ";" holds two empty fields and so gives the
    // entry "||", while a line with no separator gives none.
    const std::vector<Case> cases = {
        {"CR LF ends, the running game removed",
         "a.png;com.one.game\r\nb.png;org.groundwork.game\r\nc.png;com.two.game\r\n",
         true,
         {"a.png|com.one.game|", "c.png|com.two.game|"}},
        {"kept without removeThisApp",
         "a.png;com.one.game\rb.png;org.groundwork.game\n",
         false,
         {"a.png|com.one.game|", "b.png|org.groundwork.game|"}},
        {"only the first copy goes, and only in lower case",
         "x;org.groundwork.game\ny;ORG.GROUNDWORK.GAME\nz;org.groundwork.game",
         true,
         {"y|ORG.GROUNDWORK.GAME|", "z|org.groundwork.game|"}},
        {"';' and ',' both separate; a third field is the other store's id",
         "a.png;com.one.game\nb.png,com.two.game,12345\nc.png;com.three.game,777;extra",
         true,
         {"a.png|com.one.game|", "b.png|com.two.game|12345", "c.png|com.three.game|777"}},
        {"a line without a separator is skipped; empty fields count",
         "just-one-field\n\n\r\n;\nd.png;;",
         true,
         {"||", "d.png||"}},
        {"nothing at all", "", true, {}},
    };
    for (const Case& c : cases) {
        banner->removeThisApp = c.removeThisApp;
        // One banner takes all the cases in turn, so Init must replace the earlier list; entries
        // left over would show in the next comparison.
        banner->Init(c.text);
        EXPECT_EQ(Bundles(*banner), c.expected) << c.name;
    }
}

TEST(CrossPromoBanner, OnlyTheFirstOnceShowBannerOfARunShowsAndOthersShowEveryTime) {
    TestWorld test;
    // Another test in the same process may have left the flag set, and then the first banner would
    // not run either.
    CrossPromoData::isCrossShowed = false;
    CrossPromoBanner* first = MakeBanner(test, true);
    CrossPromoBanner* second = MakeBanner(test, true);
    CrossPromoBanner* always = MakeBanner(test, false);
    test.Simulate(0.5f);
    EXPECT_TRUE(CrossPromoData::isCrossShowed);
    // Without a list address each banner that runs its routine ends it with one line.
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 2);
    EXPECT_TRUE(first->finished());
    // The two warnings come from first and always. The flag was already set when second had its
    // turn, so its routine never ran: it stays unfinished, with a delay of -1.
    EXPECT_FALSE(second->finished());
    EXPECT_EQ(second->delay, -1);
    EXPECT_TRUE(always->finished());
    for (CrossPromoBanner* banner : {first, second, always})
        EXPECT_FALSE(banner->CanvasBanner()->enabled()) << "nothing was shown";
    CrossPromoData::isCrossShowed = false;
}

TEST(CrossPromoBanner, PressingTheBannerOpensTheGameAndHidesIt) {
    TestWorld test;
    OpenedLinks links;
    CrossPromoBanner* banner = MakeBanner(test, false);
    // Keeps the banner from starting its own routine, so the address and the canvas state set
    // below are the ones the press works with.
    banner->showOnStart = false;
    test.Step();
    banner->bannerAppURL = CrossGame{"p.png", "com.other.game", ""}.GetUrl();
    // Switched on by hand, since otherwise the check that the press hides the banner would prove
    // nothing.
    banner->CanvasBanner()->SetEnabled(true);
    banner->BtnBanner();
    EXPECT_EQ(links.opened, std::vector<std::string>{"market://details?id=com.other.game"});
    EXPECT_TRUE(test.Logged(LogLevel::Info, "OPEN market://details?id=com.other.game"));
    EXPECT_FALSE(banner->CanvasBanner()->enabled());
    EXPECT_EQ(CrossPromoBanner::GetCompanyName(), "groundwork");
}

TEST(StoreLinks, MoreGamesSearchesThePublisherAndAnUnknownOneSearchesAnEmptyName) {
    TestWorld test;
    testing_support::UseShippedContent();
    OpenedLinks links;
    auto* button = test.Make<URLButton>("MoreGames");
    button->FreeGamesBtn();
    // This bundle matches no publisher and the company name is empty, so the search goes out with
    // nothing after "pub:". "a.b" is shorter than a publisher prefix and ends the same way.
    button->bundle = "com.nobody.knows.this";
    button->companyName = "";
    button->FreeGamesBtn();
    button->bundle = "a.b";
    button->FreeGamesBtn();
    button->bundle = "org.groundwork.game";
    button->RateUs();
    EXPECT_EQ(links.opened,
              (std::vector<std::string>{"market://search?q=pub:Groundwork+Games",
                                        "market://search?q=pub:", "market://search?q=pub:",
                                        "market://details?id=org.groundwork.game"}));
}

TEST(StoreLinks, TheSharePagesCarryTheStorePageAndOnlyTheTextsGiven) {
    const std::string store = "https://play.google.com/store/apps/details?id=org.groundwork.game";
    EXPECT_EQ(StoreLinks::FacebookShare("org.groundwork.game"),
              "https://m.facebook.com/sharer.php?u=" + store);
    // The description is percent-encoded, with a space as %20 and "&" as %26, so that its "&"
    // cannot start a new parameter. The store address is put in as it stands, and an empty title
    // leaves its parameter out.
    EXPECT_EQ(StoreLinks::VkShare("org.groundwork.game", "", "Dig it & haul"),
              "https://vk.com/share.php?url=" + store + "&description=Dig%20it%20%26%20haul");
    EXPECT_EQ(StoreLinks::VkShare("org.groundwork.game", "Groundwork", ""),
              "https://vk.com/share.php?url=" + store + "&title=Groundwork");
    EXPECT_EQ(StoreLinks::VkShare("org.groundwork.game", "", ""),
              "https://vk.com/share.php?url=" + store);
}

TEST(StoreLinks, TheSocialButtonsOpenTheirAddresses) {
    TestWorld test;
    testing_support::UseShippedContent();
    OpenedLinks links;
    auto* social = test.Make<ZQSocialButtons>("Social");
    social->description = "Dig";
    social->facebookButton = test.Make<platform::Button>("Facebook");
    social->vkButton = test.Make<platform::Button>("Vk");
    social->privacyButton = test.Make<platform::Button>("Privacy");
    // The buttons are assigned before this Step, so they are in place when the component has its
    // first frame; the presses come after it.
    test.Step();
    social->privacyButton->Press();
    social->facebookButton->Press();
    social->vkButton->Press();
    // Stops the test here if a press opened nothing, because the lines below index the list.
    ASSERT_EQ(links.opened.size(), 3u);
    EXPECT_EQ(links.opened[0], "https://groundwork-games.example.org/privacy");
    EXPECT_EQ(links.opened[1], social->facebookAddress());
    EXPECT_EQ(links.opened[2], social->vkAddress());
    EXPECT_NE(social->vkAddress().find("&description=Dig"), std::string::npos);
    EXPECT_EQ(social->vkAddress().find("&title="), std::string::npos);
}

TEST(StoreLinks, TablesMatchWholePrefixesOnly) {
    TestWorld test;
    // "com.example.abc" has exactly 15 characters, the length a publisher prefix must have, and
    // "too.short" has 9. The privacy row is kept with 10, so the two tables have different
    // lengths.
    const PublishingTables tables = PublishingTables::Parse(R"({
        "publishers": [{"prefix": "com.example.abc", "account": "Example+Games"},
                       {"prefix": "too.short", "account": "Dropped"}],
        "privacy": [{"prefix": "com.exampl", "address": "https://example.com/p"}]})");
    EXPECT_EQ(tables.publishers.size(), 1u);
    EXPECT_TRUE(test.Logged(LogLevel::Warning,
                            "Publishing tables: the publishers prefix \"too.short\" is not 15 "
                            "characters long; the row is skipped"));
    EXPECT_EQ(tables.PublisherOf("com.example.abcdef"), "Example+Games");
    EXPECT_EQ(tables.PublisherOf("com.example.ab"), std::nullopt) << "shorter than 15";
    // This one is long enough but differs in its fifteenth character, so a match needs the whole
    // prefix.
    EXPECT_EQ(tables.PublisherOf("com.example.abd"), std::nullopt);
    EXPECT_EQ(tables.PrivacyOf("com.example.x"), "https://example.com/p");
    EXPECT_EQ(tables.PrivacyOf("com.examp"), std::nullopt);
    // Text that is not JSON gives empty tables and does not throw.
    EXPECT_EQ(PublishingTables::Parse("not json").publishers.size(), 0u);
}

TEST(OpenUrl, OnlyPlainAddressesOfKnownSchemesAreHandedOver) {
    TestWorld test;
    OpenedLinks links;
    for (const char* good : {"https://example.com/a?b=c", "http://x.y", "market://details?id=a.b",
                             "mailto:someone@example.com"})
        EXPECT_TRUE(platform::OpenUrl::Open(good)) << good;
    // Unknown schemes, a known scheme with nothing after it, and addresses with a space or a line
    // break are refused. Each of the eight leaves one warning and never reaches the handler, which
    // has seen only the four good ones.
    for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)", "--help",
                            "http://a b", "http://a\nb", "ftp://example.com"})
        EXPECT_FALSE(platform::OpenUrl::Open(bad)) << bad;
    EXPECT_EQ(links.opened.size(), 4u);
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 8);
}

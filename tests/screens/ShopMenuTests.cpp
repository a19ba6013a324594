// The shop page and the money counter: the buttons' three looks, what a press does, and the
// rolling number's texts and timing.
#include "economy/Shop.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/io/Application.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "screens/menus/AnimatedScore.h"
#include "screens/menus/ShopGUI.h"
#include "story/StoryController.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Construction;
using platform::GameObject;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

// Runs the shop page and its rolling money counter inside a small world built from JSON: a car
// list, a button template and a scene. A fixture writes these as content, sets the profile so that
// every look of a button occurs, and loads the scene with the page still switched off. Tests then
// open the page, press buttons through the same calls the page uses, and read back texts, active
// flags and the profile. Purchases change the profile at once while the counter follows over
// simulated time, so the tests check the two separately.
const char* kCars = R"({ "cars": [
  { "carType": "Truck", "name": "car.Truck", "sprite": "textures/cars/Truck.png", "cost": 300000 },
  { "carType": "Roller", "name": "car.Roller", "sprite": "textures/cars/Roller.png",
    "cost": 150000 },
  { "carType": "Belaz", "name": "car.Belaz", "sprite": "textures/cars/Belaz.png",
    "cost": 1500000 },
  { "carType": "DozerBig", "name": "car.DozerBig", "sprite": "textures/cars/DozerBig.png",
    "cost": 900000 } ] })";

// Lock, Tag and Owned start inactive, so any of them seen on was switched on by the button's own
// code. Cost sits under Tag, so the price disappears together with it.
const char* kItem = R"({ "name": "ShopItem", "id": "item", "components": [
    { "type": "Image" }, { "type": "Button", "onClick": [
        { "target": "#item", "component": "ShopItemButton", "method": "Click" } ] },
    { "type": "ShopItemButton", "lockImage": "#lock", "itemImage": "#picture",
      "needPurchaseImage": "#tag", "ownedImage": "#owned", "itemButton": "#item",
      "caption": "#caption", "costText": "#cost" } ],
  "children": [
    { "name": "Lock", "id": "lock", "active": false, "components": [ { "type": "Image" } ] },
    { "name": "Picture", "id": "picture", "components": [ { "type": "Image" } ] },
    { "name": "Caption", "id": "caption", "components": [ { "type": "Text" } ] },
    { "name": "Tag", "id": "tag", "active": false, "components": [ { "type": "Image" } ],
      "children": [ { "name": "Cost", "id": "cost", "components": [ { "type": "Text" } ] } ] },
    { "name": "Owned", "id": "owned", "active": false, "components": [ { "type": "Image" } ] } ] })";

// ShopPage starts inactive, so its components first run when a test opens it. The Shop object
// stands outside the page and is active from the load. Both dialogs start inactive, and their
// being found later is the sign that they were opened.
const char* kScene = R"({ "objects": [
  { "name": "Shop", "id": "shop", "components": [ { "type": "Shop", "cars": "config/cars.json" } ] },
  { "name": "ShopPage", "active": false, "children": [
    { "name": "Cash", "id": "cash", "components": [ { "type": "Text" }, { "type": "AnimatedScore" },
        { "type": "MoneyListener" } ] },
    { "name": "Items", "id": "items", "components": [ { "type": "ShopGUI",
        "shopItemTemplate": "templates/shop_item.json", "mainShop": "#shop", "cashText": "#cash",
        "confirmDialog": "#confirm", "confirmText": "#confirmText",
        "messageDialog": "#message", "messageText": "#messageText" } ] },
    { "name": "Confirm", "id": "confirm", "active": false, "children": [
      { "name": "Text", "id": "confirmText", "components": [ { "type": "Text" } ] } ] },
    { "name": "Message", "id": "message", "active": false, "children": [
      { "name": "Text", "id": "messageText", "components": [ { "type": "Text" } ] } ] } ] } ] })";

// World and profile shared by the page tests. Members are destroyed in reverse order, so the world
// goes before the data folder declared ahead of it.
struct ShopPage {
    DataFolder data;
    TestWorld test{0.02f};
    PlayerProfile* profile = nullptr;
    std::vector<StoryEvent> events;
    int listener = 0;

    // The order matters: content is written before the scene that names it is loaded, and the
    // story listener is in place before any page opens, so the opening event is recorded too.
    ShopPage() {
        platform::Application::SetSystemLanguage("English");
        test.WriteContent("Localization/English.txt",
                          "Key,English\ncar.Truck,Truck\ncar.Roller,Roller\ncar.Belaz,Haul truck\n"
                          "car.DozerBig,Big dozer\nshop.confirm,Buy {0} for {1}?\n"
                          "shop.notEnoughMoney,{0} needs {1} more\n");
        test.WriteContent("config/cars.json", kCars);
        test.WriteContent("templates/shop_item.json", kItem);
        test.WriteContent("scenes/shoptest.json", kScene);
        GameManager::Instance()->SetIsDebug(false);
        // The callback holds this fixture's address, so the destructor has to remove it; that
        // happens while the events vector still exists.
        listener = StoryController::raised().Add([this](StoryEvent e) { events.push_back(e); });
        profile = PlayerProfile::Activate();
        test.Step(); // Truck owned, 1 200 000 money
        // Unlocked but not bought. With Truck owned and DozerBig left locked, the four cars cover
        // all three looks.
        profile->UnlockCar("Roller", false);
        profile->UnlockCar("Belaz", false);
        // EXPECT rather than ASSERT, because the fatal macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(test.world().LoadSceneNow("shoptest"));
        test.Step();
    }
    ~ShopPage() { StoryController::raised().Remove(listener); }

    // Goes through the world's object list because GameObject::Find does not give inactive
    // objects, and the page is inactive before Open and after Close. Null entries are skipped;
    // without a match the result is null.
    static GameObject* Page() {
        for (const auto& object : platform::World::Current().objects())
            if (object && object->name == "ShopPage") return object.get();
        return nullptr;
    }
    void Open() {
        Page()->SetActive(true);
        test.Step();
    }
    void Close() {
        Page()->SetActive(false);
        test.Step();
    }
    // Works only while the page is open, since the found object is used without a null check.
    static ShopGUI* Gui() { return GameObject::Find("ShopPage/Items")->GetComponent<ShopGUI>(); }
    static ShopItemButton* Button(int id) { return Gui()->shopItems.at(id).get(); }
    // Reads the child's own flag, not whether its parents are active too. The transform's Find
    // also reaches children that are switched off, which is what lets a test see that a look is
    // absent.
    static bool On(ShopItemButton* button, const char* child) {
        return button->transform()->Find(child)->gameObject()->activeSelf();
    }
    static std::string Text(const std::string& path) {
        return GameObject::Find(path)->GetComponent<platform::Text>()->text;
    }
    static std::string Cash() { return Text("ShopPage/Cash"); }
};

} // namespace

TEST(ShopPage, EachItemShowsItsLookInTheShopsOrder) {
    ShopPage shop;
    shop.Open();
    auto& buttons = ShopPage::Gui()->shopItems;
    ASSERT_EQ(buttons.size(), 4u);
    std::vector<std::string> captions;
    // Walks the children rather than shopItems, because the order on the page is the order of the
    // transforms.
    for (platform::Transform* child : GameObject::Find("ShopPage/Items")->transform()->children())
        captions.push_back(
            child->Find("Caption")->gameObject()->GetComponent<platform::Text>()->text);
    EXPECT_EQ(captions, (std::vector<std::string>{"Truck", "Roller", "Haul truck", "Big dozer"}));

    struct Look {
        int id;
        bool lock, tag, owned, pressable;
    };
    // Ids count from 1 in the order of the car list. Belaz (3) costs more than the profile holds
    // and still looks the same as Roller (2): the look depends on locked and owned, not on the
    // money.
    for (const Look& look :
         {Look{1, false, false, true, false}, Look{2, false, true, false, true},
          Look{3, false, true, false, true}, Look{4, true, false, false, false}}) {
        SCOPED_TRACE(look.id);
        ShopItemButton* button = ShopPage::Button(look.id);
        EXPECT_EQ(ShopPage::On(button, "Lock"), look.lock);
        EXPECT_EQ(ShopPage::On(button, "Tag"), look.tag);
        EXPECT_EQ(ShopPage::On(button, "Owned"), look.owned);
        EXPECT_EQ(button->IsPressable(), look.pressable);
    }
    EXPECT_EQ(ShopPage::Button(2)->itemImage->sprite, "textures/cars/Roller.png");
    EXPECT_EQ(ShopPage::Button(2)->costText->text, "$150 000");
    EXPECT_EQ(ShopPage::Cash(), "1 200 000");
    EXPECT_EQ(shop.events, std::vector<StoryEvent>{StoryEvent::ShopOpened});
}

TEST(ShopPage, APressWithoutTheMoneySaysSoAndChangesNothing) {
    ShopPage shop;
    shop.Open();
    ShopItemButton* belaz = ShopPage::Button(3);
    belaz->Click();
    shop.test.Step();
    EXPECT_TRUE(GameObject::Find("ShopPage/Message"));
    // 1 500 000 - 1 200 000 = 300 000 missing.
    EXPECT_EQ(ShopPage::Text("ShopPage/Message/Text"), "Haul truck needs 300 000 more");
    EXPECT_FALSE(GameObject::Find("ShopPage/Confirm"));
    EXPECT_EQ(shop.profile->Money(), 1200000);
    EXPECT_TRUE(shop.profile->IsCarLocked("DozerBig"));
    EXPECT_FALSE(shop.profile->IsCarPurchased("Belaz"));
    EXPECT_TRUE(belaz->IsPressable());
    EXPECT_TRUE(ShopPage::On(belaz, "Tag"));
    // A locked item cannot be bought even through the page's own call.
    ShopPage::Gui()->ShopItemClick(4);
    // DozerBig costs 900 000, which the 1 200 000 would cover, so it is the lock and not the price
    // that stops this purchase.
    EXPECT_EQ(shop.profile->Money(), 1200000);
}

TEST(ShopPage, ABuyIsConfirmedThenTheCounterRollsDownAndTheButtonShowsOwned) {
    ShopPage shop;
    shop.Open();
    ShopItemButton* roller = ShopPage::Button(2);
    roller->Click();
    shop.test.Step();
    ASSERT_TRUE(GameObject::Find("ShopPage/Confirm"));
    EXPECT_EQ(ShopPage::Text("ShopPage/Confirm/Text"), "Buy Roller for 150 000?");
    EXPECT_EQ(shop.profile->Money(), 1200000); // nothing spent before the yes

    // Cancelling must leave the item for sale, as the same button is pressed again right after.
    ShopPage::Gui()->CancelPurchase();
    EXPECT_EQ(shop.profile->Money(), 1200000);
    roller->Click();
    ShopPage::Gui()->ConfirmPurchase();
    // 1 200 000 - 150 000. The profile and the button's look change within the call, with no step
    // in between; only the counter takes time.
    EXPECT_EQ(shop.profile->Money(), 1050000);
    EXPECT_TRUE(shop.profile->IsCarPurchased("Roller"));
    EXPECT_FALSE(roller->IsPressable());
    EXPECT_FALSE(ShopPage::On(roller, "Tag"));
    EXPECT_TRUE(ShopPage::On(roller, "Owned"));

    shop.test.Simulate(1.0f); // half way down
    const std::string half = ShopPage::Cash();
    EXPECT_NE(half, "1 200 000");
    EXPECT_NE(half, "1 050 000");
    // 2.1 seconds in total, just past the two-second roll.
    shop.test.Simulate(1.1f);
    EXPECT_EQ(ShopPage::Cash(), "1 050 000");

    // Opened again: fresh buttons, the counter at the money at once.
    shop.profile->SetMoney(70000, true);
    shop.Close();
    shop.Open();
    EXPECT_EQ(ShopPage::Cash(), " 70 000");
    EXPECT_NE(ShopPage::Button(2), roller);
    EXPECT_TRUE(ShopPage::On(ShopPage::Button(2), "Owned"));
    // Four and not eight: the buttons of the first opening are gone, not merely joined by new
    // ones.
    EXPECT_EQ(GameObject::Find("ShopPage/Items")->transform()->children().size(), 4u);
}

// The separators stay even when the groups before them are empty: 7 gets two leading spaces, 1234
// gets one, and from a million on there is none. Digits beyond eight widen the first group.
// Fractions are cut toward zero, a plain 0 has no spaces, and a minus sign comes before them, so
// -1234 gives "- 1 234".
TEST(AnimatedScore, WritesDigitsInPlacesOfTwoThreeAndThree) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {0.9, "0"},
        {-0.5, "0"},
        {7, "  7"},
        {123, "  123"},
        {1234, " 1 234"},
        {10000, " 10 000"},
        {1234567, "1 234 567"},
        {12345678, "12 345 678"},
        {123456789, "123 456 789"},
        {-1234, "- 1 234"},
        {-200000, "- 200 000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(AnimatedScore::FormatScore(value), text) << value;
}

TEST(AnimatedScore, CountsUpInTwoSecondsAndDownWithoutStandingStill) {
    DataFolder data;
    TestWorld test(0.02f);
    GameObject* object = GameObject::Create("Counter");
    auto* text = object->AddComponent<platform::Text>();
    auto* score = object->AddComponent<AnimatedScore>();
    test.Step();
    EXPECT_EQ(text->text, "0");

    score->SetScore(10000);
    test.Simulate(1.0f);
    // 10 000 in two seconds is about 5 000 after one; the wide bounds leave room for the size of
    // the steps.
    EXPECT_GT(score->currentScore, 4000);
    EXPECT_LT(score->currentScore, 6000);
    test.Simulate(0.98f);
    // At 1.98 seconds the roll must still be short of its end, and at 2.08 exactly on it, without
    // overshooting.
    EXPECT_LT(score->currentScore, 10000);
    test.Simulate(0.1f);
    EXPECT_EQ(score->currentScore, 10000);
    EXPECT_EQ(text->text, " 10 000");

    // Down to 0: done in the same two seconds, never below.
    score->SetScore(0);
    test.Simulate(1.0f);
    EXPECT_GT(score->currentScore, 0);
    test.Simulate(1.1f);
    EXPECT_EQ(score->currentScore, 0);
    EXPECT_EQ(text->text, "0");

    // Below zero and back.
    score->SetScore(-500);
    test.Simulate(2.1f);
    EXPECT_EQ(text->text, "-  500");
    score->SetScore(300);
    test.Simulate(2.1f);
    EXPECT_EQ(text->text, "  300");

    // Init skips the roll: text and score are right with no time simulated.
    score->Init(42);
    EXPECT_EQ(text->text, "  42");
    EXPECT_EQ(score->Score(), 42);
}

TEST(AnimatedScore, TheMoneyListenerRollsToEveryNewAmount) {
    ShopPage shop;
    shop.Open();
    shop.profile->ChangeMoney(800000, true);
    // Score() gives the target at once, 1 200 000 + 800 000, while the text needs the roll to get
    // there.
    EXPECT_EQ(GameObject::Find("ShopPage/Cash")->GetComponent<AnimatedScore>()->Score(), 2000000);
    shop.test.Simulate(2.1f);
    EXPECT_EQ(ShopPage::Cash(), "2 000 000");
    // Gone with its page: a later change reaches no destroyed listener.
    platform::Destroy(ShopPage::Page());
    // Lets the destruction take effect before the money changes again. A listener still registered
    // would then be called.
    shop.test.Step();
    shop.profile->ChangeMoney(5, false);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

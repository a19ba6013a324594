// The shop's items, its purchase rules and the garage's models, against a real profile file.
#include "economy/Garage.h"
#include "economy/Shop.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/io/FileSystem.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace Construction;
using platform::FileSystem;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

// Item ids are one-based positions in this list, so Truck is 1, Roller 2 and Belaz 3. The tests
// pass those ids and repeat the prices as plain numbers, so a new order or price here has to be
// carried into them.
const char* kCars = R"({ "cars": [
  { "carType": "Truck", "name": "car.Truck", "sprite": "textures/cars/Truck.png", "cost": 0 },
  { "carType": "Roller", "name": "car.Roller", "sprite": "textures/cars/Roller.png",
    "cost": 150000 },
  { "carType": "Belaz", "name": "car.Belaz", "sprite": "textures/cars/Belaz.png",
    "cost": 1200000 } ] })";

// The "#truck" and "#roller" references match the ids of the Garage's child objects. Belaz has no
// model here, so garage checks can only use the other two.
const char* kScene = R"({ "objects": [
  { "name": "Shop", "components": [ { "type": "Shop", "cars": "config/cars.json" } ] },
  { "name": "Garage", "components": [ { "type": "Garage", "cars": [
      { "carModel": "#truck", "type": "Truck" }, { "carModel": "#roller", "type": "Roller" } ] } ],
    "children": [ { "name": "TruckModel", "id": "truck" },
                  { "name": "RollerModel", "id": "roller" } ] } ] })";

/// Counts the profile file's writes (each save renames one new file over it).
struct SaveCounter {
    int saves = 0;
    bool failNext = false;
    SaveCounter() {
        FileSystem::SetFailureHookForTests(
            [this](FileSystem::WriteStep step, const std::string& path) {
                // One save passes through several write steps, and other files are written too.
                // Counting only the rename onto the profile's own name gives one count per save;
                // the leading "/" keeps a longer name with the same ending from matching.
                if (step != FileSystem::WriteStep::Rename ||
                    !path.ends_with("/" + PlayerProfile::DATA_FILE_NAME))
                    return false;
                ++saves;
                // False lets the write go on as usual, so counting doesn't disturb the save.
                return false;
            });
    }
    // The hook holds a pointer to this object, so it has to go before the object does.
    ~SaveCounter() { FileSystem::SetFailureHookForTests(nullptr); }
};

struct ShopWorld {
    // Declared before the world, so the data folder exists first and is destroyed last.
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = nullptr;

    ShopWorld() {
        test.WriteContent("config/cars.json", kCars);
        test.WriteContent("scenes/shoptest.json", kScene);
        // With debug on every item counts as purchased, which would hide the ownership the tests
        // check.
        GameManager::Instance()->SetIsDebug(false);
        profile = PlayerProfile::Activate();
        test.Step(); // a new profile: Truck, Excavator and CraneTower owned, 1 200 000 money
    }
    // Loads the scene and runs one frame so that its components start. Profile changes made before
    // this call show in the items; later ones need UpdateShopItems or a purchase.
    Shop* Open() {
        EXPECT_TRUE(test.world().LoadSceneNow("shoptest"));
        test.Step();
        return platform::FindObjectOfType<Shop>();
    }
    // Reads the profile back from disk, not from memory, so a test sees what was really saved. The
    // file must already exist. Text that doesn't parse fails the test and yields a default
    // PlayerData.
    PlayerData File() const {
        auto parsed = PlayerData::FromJson(
            *FileSystem::ReadText(data.File(PlayerProfile::DATA_FILE_NAME)), nullptr);
        EXPECT_TRUE(parsed.has_value());
        return parsed.value_or(PlayerData{});
    }
};

} // namespace

TEST(Shop, ItemsFollowTheConfigurationOrderAndTheProfile) {
    ShopWorld world;
    // Unlocking only offers a car for sale; it doesn't make the player its owner.
    world.profile->UnlockCar("Roller", false);
    Shop* shop = world.Open();
    ASSERT_NE(shop, nullptr);
    auto items = shop->GetShopItems();
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].id, static_cast<int>(i) + 1);
    EXPECT_EQ(items[1].type, CarType::Roller);
    EXPECT_EQ(items[1].title, "car.Roller");
    EXPECT_EQ(items[1].icon, "textures/cars/Roller.png");
    EXPECT_EQ(items[1].cost, 150000);
    // Truck owned; Roller offered, not owned; Belaz not offered.
    EXPECT_TRUE(items[0].purchased);
    EXPECT_FALSE(items[0].locked);
    EXPECT_FALSE(items[1].purchased);
    EXPECT_FALSE(items[1].locked);
    EXPECT_TRUE(items[2].locked);
    // 0 and 4 lie just outside the valid ids 1 to 3.
    EXPECT_EQ(shop->GetShopItem(0), nullptr);
    EXPECT_EQ(shop->GetShopItem(4), nullptr);

    // A later offer is seen at the next refresh.
    world.profile->UnlockCar("Belaz", false);
    // The items are a snapshot, so the offer made after opening isn't in them yet.
    EXPECT_TRUE(shop->GetShopItem(3)->locked);
    shop->UpdateShopItems();
    EXPECT_FALSE(shop->GetShopItem(3)->locked);
}

TEST(Shop, BuyingWithExactlyThePriceLeavesNothingInOneSave) {
    ShopWorld world;
    world.profile->UnlockCar("Belaz", false);
    Shop* shop = world.Open();
    ASSERT_TRUE(shop->CheckForPurchase(3)); // 1 200 000 money, Belaz costs 1 200 000
    // Created after the scene is open, so saves made during set-up aren't counted.
    SaveCounter counter;
    shop->PurchaseItem(3);
    EXPECT_EQ(counter.saves, 1); // the money and the machine are written together
    EXPECT_EQ(world.profile->Money(), 0);
    EXPECT_TRUE(shop->GetShopItem(3)->purchased);
    PlayerData file = world.File();
    EXPECT_EQ(file.money, 0);
    EXPECT_NE(std::find(file.purchasedCars.begin(), file.purchasedCars.end(), "Belaz"),
              file.purchasedCars.end());
}

TEST(Shop, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* what;
        int money;
        int id;
        bool offerAll;
    };
    // Each row breaks one rule and keeps the others: 149999 is one less than Roller's 150000, for
    // example, while the remaining rows have 5000000, more than any price.
    const Case cases[] = {
        {"one short of the price", 149999, 2, true},
        {"an id no item has", 5000000, 9, true},
        {"id zero", 5000000, 0, true},
        {"not offered yet", 5000000, 3, false},
        {"owned already", 5000000, 1, true}, // not paid for twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopWorld world;
        world.profile->SetMoney(c.money, true);
        if (c.offerAll)
            for (const char* car : {"Roller", "Belaz"})
                world.profile->UnlockCar(car, true);
        Shop* shop = world.Open();
        // Taken after opening, so anything the start-up saved is already part of the state to
        // compare with.
        const PlayerData before = world.File();
        SaveCounter counter;
        EXPECT_FALSE(shop->CheckForPurchase(c.id));
        // Called although the check said no: PurchaseItem has to refuse by itself and not rely on
        // its caller.
        shop->PurchaseItem(c.id);
        EXPECT_EQ(counter.saves, 0);
        EXPECT_EQ(world.profile->Money(), c.money);
        EXPECT_EQ(world.profile->PurchasedCars(), before.purchasedCars);
    }
}

TEST(Shop, AFailedSaveDuringAPurchaseKeepsTheOldFileWhole) {
    ShopWorld world;
    world.profile->UnlockCar("Roller", true);
    Shop* shop = world.Open();
    // The purchase is allowed, so the unchanged file below can only come from the failed save, not
    // from a refusal.
    ASSERT_TRUE(shop->CheckForPurchase(2));
    FileSystem::SetFailureHookForTests([](FileSystem::WriteStep step, const std::string&) {
        // True makes the step fail. The new contents are then never renamed over the old file.
        return step == FileSystem::WriteStep::Rename;
    });
    shop->PurchaseItem(2);
    FileSystem::SetFailureHookForTests(nullptr);
    // The file has neither the money taken nor the machine: never one without the other.
    PlayerData file = world.File();
    EXPECT_EQ(file.money, 1200000);
    EXPECT_EQ(std::find(file.purchasedCars.begin(), file.purchasedCars.end(), "Roller"),
              file.purchasedCars.end());
}

TEST(Shop, MoneyNeverWrapsAround) {
    ShopWorld world;
    // Five below the largest int, 2147483647, so adding 200000 would overflow. The sum must stop
    // at the limit; the second half does the same at the lower end, -2147483648.
    world.profile->SetMoney(std::numeric_limits<int>::max() - 5, false);
    world.profile->ChangeMoney(200000, false);
    EXPECT_EQ(world.profile->Money(), std::numeric_limits<int>::max());
    world.profile->SetMoney(std::numeric_limits<int>::min() + 5, false);
    world.profile->ChangeMoney(-200000, false);
    EXPECT_EQ(world.profile->Money(), std::numeric_limits<int>::min());
}

TEST(Shop, DebugOwnsEverythingAndTheGarageShowsOnlyOwnedModels) {
    {
        // The inner scope ends this world before the next one is made. A new profile owns Truck
        // but not Roller, so only the truck's model is found.
        ShopWorld world;
        world.Open();
        EXPECT_TRUE(platform::GameObject::Find("Garage/TruckModel"));
        EXPECT_FALSE(platform::GameObject::Find("Garage/RollerModel"));
    }
    ShopWorld world;
    // Has to follow the ShopWorld constructor, which turns debug off, and precede Open, which
    // builds the items and the garage from it.
    GameManager::Instance()->SetIsDebug(true);
    Shop* shop = world.Open();
    for (const ShopItem& item : shop->GetShopItems()) {
        EXPECT_TRUE(item.purchased);
        EXPECT_FALSE(item.locked);
    }
    EXPECT_TRUE(platform::GameObject::Find("Garage/RollerModel"));
    GameManager::Instance()->SetIsDebug(false);
}

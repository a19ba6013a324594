/*
 * Tests the vehicle, contract and mission configs as loaded through Resources. The first two tests
 * write small files of their own to pin down lookups, the choice of button picture and the refusal
 * of a bad value. The last loads the shipped files and checks that they agree with each other:
 * contracts link to their mission lists, and missions name vehicles that their contract requires.
 */
#include "platform/core/Resources.h"
#include "profile/CarsConfig.h"
#include "profile/ContractsConfig.h"
#include "profile/MissionsConfig.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Construction;
using platform::Resources;
using testing_support::TestWorld;

TEST(ConfigAssets, LookupsTakeTheFirstEntryOfAType) {
    TestWorld test;
    // Truck appears twice with different names and pictures, so the result of a lookup shows which
    // entry was taken.
    test.WriteContent("config/cars.json", R"({ "cars": [
        { "carType": "Truck", "name": "car.first", "sprite": "first.png", "cost": 1 },
        { "carType": "Excavator", "name": "car.digger", "sprite": "digger.png", "cost": 2 },
        { "carType": "Truck", "name": "car.second", "sprite": "second.png", "cost": 3 } ] })");
    // Belaz has no entry in the cars file above, which gives the fallback to the mission's own
    // picture something to act on.
    test.WriteContent("config/missions.json", R"({ "contractId": 9, "missions": [
        { "carType": "Truck", "sprite": "own.png" }, { "carType": "Belaz", "sprite": "own2.png" } ] })");
    std::string error;
    auto* cars = Resources::Load<CarsConfig>("config/cars.json", &error);
    ASSERT_NE(cars, nullptr) << error;
    EXPECT_EQ(cars->cars.size(), 3u); // the shop still lists both trucks
    EXPECT_EQ(cars->GetCarConfig(CarType::Truck)->name, "car.first");
    EXPECT_EQ(cars->GetCarConfig("Truck")->name, "car.first");
    // A type or name without an entry gives null, so callers have to check before using the
    // result.
    EXPECT_EQ(cars->GetCarConfig(CarType::Belaz), nullptr);
    EXPECT_EQ(cars->GetCarConfig("Nothing"), nullptr);

    auto* missions = Resources::Load<MissionsConfig>("config/missions.json", &error);
    ASSERT_NE(missions, nullptr) << error;
    // A vehicle entry supplies the button picture; without one the mission's own is used.
    EXPECT_EQ(MissionsConfig::ButtonSprite(missions->missions[0], cars), "first.png");
    EXPECT_EQ(MissionsConfig::ButtonSprite(missions->missions[1], cars), "own2.png");
    // With no vehicle config at all, even the Truck mission falls back to its own picture.
    EXPECT_EQ(MissionsConfig::ButtonSprite(missions->missions[0], nullptr), "own.png");
}

// A value that cannot be read fails the whole load: the result is null and the error text names
// the field at fault.
TEST(ConfigAssets, BadAssetIsRefusedWithItsFieldNamed) {
    TestWorld test;
    test.WriteContent("config/cars.json", R"({ "cars": [ { "carType": "Tractor" } ] })");
    std::string error;
    EXPECT_EQ(Resources::Load<CarsConfig>("config/cars.json", &error), nullptr);
    EXPECT_NE(error.find("carType"), std::string::npos) << error;
}

// The shipped assets hold every vehicle once and the campaign's seven contracts, with the
// invariants the code relies on: ids 1, 2, 3 ... in unlock order, missions lists per contract.
TEST(ConfigAssets, ShippedContent) {
    TestWorld test;
    // Has to come before the first Load, as the other tests fill the same config/cars.json path
    // with text of their own.
    testing_support::UseShippedContent();
    std::string error;
    auto* cars = Resources::Load<CarsConfig>("config/cars.json", &error);
    ASSERT_NE(cars, nullptr) << error;
    std::set<CarType> types;
    for (const CarConfig& car : cars->cars) {
        types.insert(car.carType);
        EXPECT_EQ(car.name, "car." + CarTypeName(car.carType));
        EXPECT_GE(car.cost, 150000);
        EXPECT_LE(car.cost, 2500000);
    }
    // The set drops duplicates and the list does not, so both sizes being 22 proves that no
    // vehicle is listed twice. Adding a vehicle means changing both numbers.
    EXPECT_EQ(types.size(), 22u);
    EXPECT_EQ(cars->cars.size(), 22u);
    EXPECT_FALSE(types.count(CarType::None));
    // These two vehicles sit at the ends of the price range checked in the loop, so both limits
    // are actually reached.
    EXPECT_EQ(cars->GetCarConfig(CarType::Roller)->cost, 150000);
    EXPECT_EQ(cars->GetCarConfig(CarType::KruppDiggingMachine)->cost, 2500000);

    auto* contracts = Resources::Load<ContractsConfig>("config/contracts.json", &error);
    ASSERT_NE(contracts, nullptr) << error;
    // Stops the test on a mismatch, because the loop indexes missionCounts, which has seven
    // entries, by contract position.
    ASSERT_EQ(contracts->contracts.size(), 7u);
    const size_t missionCounts[] = {3, 3, 4, 4, 3, 5, 4};
    for (size_t i = 0; i < contracts->contracts.size(); ++i) {
        const ContractConfig& contract = contracts->contracts[i];
        SCOPED_TRACE(contract.contractName);
        // Ids follow list position, counted from 1: the contract at index 2 must have id 3.
        EXPECT_EQ(contract.id, static_cast<int>(i) + 1);
        // Compares addresses, so the lookup has to return this very list element; an earlier
        // contract with the same id would fail here.
        EXPECT_EQ(contracts->GetContractConfig(contract.id), &contract);
        // The lines below dereference the link, so a contract without a mission list must end the
        // test here.
        ASSERT_TRUE(contract.missionsConfig);
        EXPECT_EQ(contract.missionsConfig->contractId, contract.id);
        EXPECT_EQ(contract.missionsConfig->missions.size(), missionCounts[i]);
        // Every vehicle a mission needs is one the contract asks the player to own.
        for (const MissionConfig& mission : contract.missionsConfig->missions) {
            // A mission of type None needs no vehicle, so there is nothing to look for in
            // needCars.
            if (mission.carType == CarType::None) continue;
            EXPECT_NE(
                std::find(contract.needCars.begin(), contract.needCars.end(), mission.carType),
                contract.needCars.end());
        }
    }
    // Vector comparison depends on order: Truck before Excavator would fail.
    EXPECT_EQ(contracts->contracts[0].needCars,
              (std::vector<CarType>{CarType::Excavator, CarType::Truck}));
}

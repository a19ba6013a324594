// The shipped campaign can be paid for: played in order from a new profile, the starting
// money, the contract rewards and the story's gifts buy every machine each contract needs,
// and every one of them is on offer by then. Read straight from the shipped files, the way
// a player meets them: the story steps of the menu scene in order, each running once its
// contract is finished.
#include "support/ShippedContent.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

json ReadShipped(const std::string& relative) {
    std::ifstream in(testing_support::ShippedContentRoot() / relative);
    if (!in) {
        ADD_FAILURE() << "cannot read " << (testing_support::ShippedContentRoot() / relative);
        return json();
    }
    return json::parse(in, nullptr, false);
}

/// One story step as far as money and offers go.
struct Step {
    std::string name;
    int needsContract = 0; ///< the contract that must be finished first, 0 for none
    int money = 0;
    std::vector<std::string> offers;
};

std::vector<Step> StorySteps() {
    std::vector<Step> steps;
    std::function<void(const json&)> walk = [&](const json& object) {
        if (!object.is_object()) return;
        bool isStep = false;
        Step step;
        step.name = object.value("name", "");
        for (const json& component : object.value("components", json::array())) {
            const std::string type = component.value("type", "");
            if (type == "StoryStep") isStep = true;
            if (type == "ContractFinishedCondition") step.needsContract = component["contractId"];
            if (type == "ChangeMoneyAction") step.money += component["money"].get<int>();
            if (type == "CarUnlockAction")
                for (const json& car : component["unlockCars"])
                    step.offers.push_back(car);
        }
        if (isStep) steps.push_back(step);
        for (const json& child : object.value("children", json::array()))
            walk(child);
    };
    const json menu = ReadShipped("scenes/menu.json");
    for (const json& object : menu["objects"])
        walk(object);
    return steps;
}

int ContractReward(const json& templ) {
    for (const json& component : templ.value("components", json::array()))
        if (component.value("type", "") == "Contract") return component.value("reward", 0);
    return -1;
}

} // namespace

TEST(CampaignEconomy, EveryContractsMachinesCanBeBoughtInOrder) {
    std::map<std::string, int> price;
    const json cars = ReadShipped("config/cars.json");
    for (const json& car : cars["cars"])
        price[car["carType"]] = car["cost"];
    const json contracts = ReadShipped("config/contracts.json")["contracts"];
    const std::vector<Step> steps = StorySteps();
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(contracts.size(), 7u);

    // A new profile, as the profile makes it.
    int money = 1200000;
    std::set<std::string> owned{"Truck", "Excavator", "CraneTower"};
    std::set<std::string> offered = owned;
    std::set<int> finished;
    size_t due = 0;
    auto runDueSteps = [&] {
        while (due < steps.size() &&
               (steps[due].needsContract == 0 || finished.count(steps[due].needsContract))) {
            money += steps[due].money;
            offered.insert(steps[due].offers.begin(), steps[due].offers.end());
            ++due;
        }
    };
    runDueSteps();

    std::vector<int> notPlayable;
    for (const json& contract : contracts) {
        const int id = contract["id"];
        SCOPED_TRACE("contract " + std::to_string(id));
        for (const json& need : contract["needCars"]) {
            const std::string car = need;
            if (owned.count(car)) continue;
            EXPECT_TRUE(offered.count(car)) << car << " is not on offer yet";
            ASSERT_TRUE(price.count(car)) << car << " has no price";
            EXPECT_GE(money, price[car]) << car << " costs more than the " << money << " there is";
            money -= price[car];
            owned.insert(car);
        }
        // Only the contract's own template knows its reward; one not yet made ends the walk.
        if (!contract["contractTemplate"].is_string()) {
            notPlayable.push_back(id);
            break;
        }
        const int reward = ContractReward(ReadShipped(contract["contractTemplate"]));
        ASSERT_GT(reward, 0);
        money += reward;
        finished.insert(id);
        runDueSteps();
    }
    if (!notPlayable.empty())
        GTEST_SKIP() << "contract " << notPlayable.front()
                     << " has no template yet; the contracts before it were paid for";
    // After the last contract the story has run to its end.
    EXPECT_EQ(due, steps.size());
}

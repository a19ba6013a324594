// Contract 7 "Old town" as shipped, on the loaded map: the menu's configuration leads to its
// template, its missions match the mission list, the map objects it stands in for exist (were
// one renamed, the map's brick block would stand inside the contract's own bays), every blast
// hole can be drilled to depth, and the charging truck leaves one hole's zone before it reaches
// the next.
#include "missions/Contract.h"
#include "missions/Mission.h"
#include "missions/TaskDrill.h"
#include "missions/TaskReach.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "profile/ContractsConfig.h"
#include "profile/DataFolder.h"
#include "profile/MissionsConfig.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "zones/DrillMaxLevel.h"
#include "zones/DrillZone.h"
#include "zones/ReachZone.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

class Contract7 : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UseShippedContent();
        ASSERT_TRUE(test.world().LoadSceneNow("Construction_Map"));
        test.Step(2);
        auto* contracts = platform::Resources::Load<ContractsConfig>("config/contracts.json");
        ASSERT_NE(contracts, nullptr);
        for (const ContractConfig& entry : contracts->contracts)
            if (entry.id == 7) config = &entry;
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(config->contractTemplate) << "contract 7 has no template";
        GameObject* copy = platform::Instantiate(*config->contractTemplate);
        ASSERT_NE(copy, nullptr);
        contract = copy->GetComponent<Contract>();
        ASSERT_NE(contract, nullptr);
    }

    template <class T> std::vector<T*> TasksOf(Mission& mission) {
        std::vector<T*> found;
        for (auto& task : mission.tasks)
            if (auto* typed = dynamic_cast<T*>(task.get())) found.push_back(typed);
        return found;
    }

    DataFolder data;
    TestWorld test;
    const ContractConfig* config = nullptr;
    Contract* contract = nullptr;
};

} // namespace

TEST_F(Contract7, MissionsMatchTheMissionListAndTheMapObjectsItReplacesExist) {
    EXPECT_TRUE(TestWorld::Errors().empty());
    EXPECT_EQ(contract->id, 7);
    EXPECT_EQ(contract->reward, 2000000);
    ASSERT_TRUE(config->missionsConfig);
    const auto& listed = config->missionsConfig->missions;
    ASSERT_EQ(contract->missions.size(), 4u);
    ASSERT_EQ(listed.size(), contract->missions.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        Mission& mission = *contract->missions[i];
        EXPECT_EQ(mission.carType, listed[i].carType);
        EXPECT_FALSE(mission.tasks.empty());
    }
    ASSERT_FALSE(contract->disableObjects.empty());
    for (const std::string& name : contract->disableObjects) {
        GameObject* found = GameObject::Find(name);
        EXPECT_TRUE(found && found != contract->gameObject() &&
                    !found->transform()->IsChildOf(contract->transform()))
            << name << " is not a map object";
    }
}

TEST_F(Contract7, EveryBlastHoleHasItsDepthAndTheChargePointsLieFartherApartThanTheTruck) {
    test.Step(1); // the drill zones find their depth triggers on their first frame
    Mission& drilling = *contract->missions[1];
    std::vector<TaskDrill*> drills = TasksOf<TaskDrill>(drilling);
    ASSERT_EQ(drills.size(), 3u);
    for (TaskDrill* task : drills) {
        ASSERT_TRUE(task->drillZone);
        auto* depth = task->drillZone->GetComponentInChildren<DrillMaxLevel>(true);
        ASSERT_NE(depth, nullptr);
        EXPECT_TRUE(depth->hole) << task->GetName() << " shows no hole when drilled";
        EXPECT_LT(depth->transform()->position().y, task->drillZone->transform()->position().y);
    }

    platform::Template* truck = platform::Resources::LoadTemplate("templates/cars/ChargeCar.json");
    ASSERT_NE(truck, nullptr);
    GameObject* car = platform::Instantiate(*truck);
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<platform::BoxCollider>();
    ASSERT_NE(body, nullptr);
    const float truckLength = body->size.z;

    std::vector<TaskReach*> charges = TasksOf<TaskReach>(*contract->missions[2]);
    ASSERT_EQ(charges.size(), 3u);
    for (size_t i = 1; i < charges.size(); ++i) {
        ASSERT_TRUE(charges[i - 1]->reachZone && charges[i]->reachZone);
        auto* previous = charges[i - 1]->reachZone->GetComponent<platform::BoxCollider>();
        auto* next = charges[i]->reachZone->GetComponent<platform::BoxCollider>();
        ASSERT_TRUE(previous && next);
        Vector3 a = previous->bounds().center, b = next->bounds().center;
        a.y = b.y = 0;
        // A truck standing in the middle of one zone reaches into the next one only when the
        // gap between the zones is shorter than half the truck: then the next task, started
        // while it already stands there, would never hear it arrive.
        const float gap =
            Vector3::Distance(a, b) - previous->bounds().extents.z - next->bounds().extents.z;
        EXPECT_GT(gap, truckLength / 2) << "charge points " << i << " and " << i + 1;
    }
}

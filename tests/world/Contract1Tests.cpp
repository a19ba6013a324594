// Contract 1 "Groundbreaking" as shipped: the menu's configuration leads to its template, its
// missions match what the mission list shows, and every mission starts its vehicle on the map
// where its first goal is a short, straight drive away along the road network.
#include "materials/ContainerControl.h"
#include "materials/Content.h"
#include "materials/UnloadingContentZone.h"
#include "missions/Contract.h"
#include "missions/ExtInitSelfContent.h"
#include "missions/ExtLoseCargoChecker.h"
#include "missions/Mission.h"
#include "missions/TaskFillContent.h"
#include "missions/TaskReach.h"
#include "navigation/NavPoint.h"
#include "navigation/NavigationArrow.h"
#include "navigation/NavigationController.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "profile/ContractsConfig.h"
#include "profile/DataFolder.h"
#include "profile/MissionsConfig.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "world/NearestNavPoint.h"
#include "zones/ReachZone.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

/// The contract built on the loaded map, as the mission controller would build it.
class Contract1 : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UseShippedContent();
        ASSERT_TRUE(test.world().LoadSceneNow("Construction_Map"));
        test.Step(2);
        auto* contracts = platform::Resources::Load<ContractsConfig>("config/contracts.json");
        ASSERT_NE(contracts, nullptr);
        ASSERT_FALSE(contracts->contracts.empty());
        config = &contracts->contracts.front();
        ASSERT_EQ(config->id, 1);
        ASSERT_TRUE(config->contractTemplate) << "contract 1 has no template";
        GameObject* copy = platform::Instantiate(*config->contractTemplate);
        ASSERT_NE(copy, nullptr);
        contract = copy->GetComponent<Contract>();
        ASSERT_NE(contract, nullptr);
        terrain = GameObject::Find("Ground")->GetComponent<platform::Terrain>();
        ASSERT_NE(terrain, nullptr);
    }

    float GroundY(const Vector3& at) const {
        return terrain->SampleHeight(at) + terrain->GetPosition().y;
    }

    DataFolder data;
    TestWorld test;
    const ContractConfig* config = nullptr;
    Contract* contract = nullptr;
    platform::Terrain* terrain = nullptr;
};

NavPoint* Nearest(const Vector3& position) {
    return world_tests::Nearest(platform::FindObjectsOfType<NavPoint>(), position);
}

} // namespace

TEST_F(Contract1, MissionsMatchTheMissionListAndTheContractConfig) {
    EXPECT_TRUE(TestWorld::Errors().empty());
    EXPECT_EQ(contract->id, 1);
    EXPECT_EQ(contract->reward, 150000);
    ASSERT_TRUE(config->missionsConfig);
    const auto& listed = config->missionsConfig->missions;
    ASSERT_EQ(contract->missions.size(), 3u);
    ASSERT_EQ(listed.size(), contract->missions.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        Mission& mission = *contract->missions[i];
        EXPECT_EQ(mission.carType, listed[i].carType);
        EXPECT_FALSE(mission.missionName.empty());
        EXPECT_GE(mission.missionDescription.size(), 1u);
        EXPECT_FALSE(mission.tasks.empty());
    }
}

TEST_F(Contract1, TasksWatchTheZonesTheBriefingsDescribe) {
    Mission& dig = *contract->missions[0];
    ASSERT_EQ(dig.tasks.size(), 2u);
    auto* reach = dynamic_cast<TaskReach*>(dig.tasks[0].get());
    ASSERT_NE(reach, nullptr);
    EXPECT_TRUE(reach->reachZone);
    auto* fill = dynamic_cast<TaskFillContent*>(dig.tasks[1].get());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->stepsCount, 3);
    ASSERT_EQ(fill->zones.size(), 1u);
    EXPECT_TRUE(fill->zones[0]);

    // The loading mission leads the excavator to a fresh spot beside the truck first.
    Mission& load = *contract->missions[1];
    ASSERT_EQ(load.tasks.size(), 2u);
    auto* toSpot = dynamic_cast<TaskReach*>(load.tasks[0].get());
    ASSERT_NE(toSpot, nullptr);
    EXPECT_TRUE(toSpot->reachZone);
    auto* loadTask = dynamic_cast<TaskFillContent*>(load.tasks[1].get());
    ASSERT_NE(loadTask, nullptr);
    EXPECT_EQ(loadTask->stepsCount, 4);
    ASSERT_EQ(loadTask->zones.size(), 1u);
    ASSERT_TRUE(loadTask->zones[0]);
    // The zone is the parked truck's body, which shows the load growing.
    EXPECT_NE(loadTask->zones[0]->gameObject()->GetComponent<ContainerControl>(), nullptr);

    Mission& haul = *contract->missions[2];
    ASSERT_EQ(haul.tasks.size(), 2u);
    auto* drive = dynamic_cast<TaskReach*>(haul.tasks[0].get());
    ASSERT_NE(drive, nullptr);
    EXPECT_NE(drive->GetComponentInChildren<ExtInitSelfContent>(true), nullptr);
    EXPECT_NE(drive->GetComponentInChildren<ExtLoseCargoChecker>(true), nullptr);
    auto* tip = dynamic_cast<TaskFillContent*>(haul.tasks[1].get());
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->zones.size(), 1u);
    ASSERT_TRUE(tip->zones[0]);
    // The truck's tip control hands its cargo to the zone of this name.
    EXPECT_EQ(tip->zones[0]->gameObject()->name, "DumpZone");
}

TEST_F(Contract1, SpawnPointsStandOnTheRoadFacingTheirFirstGoal) {
    // The haul mission starts at the pit and drives to the dump site: its goal is further.
    const float maxDistance[] = {60, 60, 200};
    for (size_t i = 0; i < contract->missions.size(); ++i) {
        SCOPED_TRACE(i);
        Mission& mission = *contract->missions[i];
        ASSERT_TRUE(mission.carSpawnPoint);
        Vector3 spawn = mission.carSpawnPoint->position();
        float above = spawn.y - GroundY(spawn);
        EXPECT_GE(above, 0);
        EXPECT_LE(above, 1);

        ASSERT_FALSE(mission.tasks.empty());
        ASSERT_NE(mission.tasks[0]->TargetPoint(), nullptr);
        Vector3 target = mission.tasks[0]->TargetPoint()->position();
        Vector3 toTarget = target - spawn;
        toTarget.y = 0;
        EXPECT_GT(toTarget.magnitude(), 20);
        EXPECT_LT(toTarget.magnitude(), maxDistance[i]);
        Vector3 forward = mission.carSpawnPoint->forward();
        forward.y = 0;
        EXPECT_LT(Vector3::Angle(forward, toTarget), 25) << "the vehicle does not face its goal";

        // Route tracking from the vehicle to its goal finds a road and shows the arrow under
        // the main camera; a spawn too close to the goal's own road point would find none.
        NavPoint* start = Nearest(spawn);
        ASSERT_NE(start, nullptr);
        EXPECT_LT(Vector3::Distance(start->transform()->position(), spawn), 15)
            << "the spawn point is off the road";
        auto* navigation = NavigationController::Instance();
        ASSERT_NE(navigation, nullptr);
        navigation->StartTrackingFree(mission.carSpawnPoint.get(), mission.tasks[0]->TargetPoint());
        ASSERT_TRUE(navigation->currentPath.has_value());
        EXPECT_FALSE(navigation->currentPath->empty());
        ASSERT_NE(navigation->Arrow(), nullptr);
        EXPECT_EQ(navigation->Arrow()->transform()->parent(),
                  platform::Camera::main()->transform());
        navigation->EndTracking();
    }
}

TEST_F(Contract1, EveryLoadDeliveredShowsOnTheHeapOfItsZone) {
    // Each mission's objects show only while it runs; run each in turn as the contract does.
    test.Step();
    struct Case {
        size_t mission;
        const char* zone;
        int parts;
    };
    for (const Case& c : {Case{0, "SpoilZone", 3}, Case{2, "DumpZone", 4}}) {
        SCOPED_TRACE(c.zone);
        GameObject* mission = contract->missions[c.mission]->gameObject();
        mission->SetActive(true);
        test.Step();
        auto* zone = mission->transform()->Find(c.zone)->gameObject();
        auto* heap = zone->GetComponentInChildren<Content>(true);
        ASSERT_NE(heap, nullptr);
        EXPECT_EQ(heap->Count(), 0);
        for (int load = 1; load <= c.parts; ++load) {
            zone->GetComponent<UnloadingContentZone>()->ReceiveContent(ContentType::Ground);
            EXPECT_EQ(heap->Count(), load);
        }
        EXPECT_TRUE(heap->IsFilled());
        mission->SetActive(false);
    }
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST_F(Contract1, EveryRouteEndsInsideTheZoneItsReachTaskCounts) {
    // The arrow leaves when the route's last point is reached; if that point lay outside the
    // zone, the player would stand there guided to nowhere while the task waits.
    for (auto& missionRef : contract->missions) {
        Mission& mission = *missionRef;
        SCOPED_TRACE(mission.gameObject()->name);
        auto* reach = dynamic_cast<TaskReach*>(mission.tasks[0].get());
        ASSERT_NE(reach, nullptr);
        ReachZone* zone = reach->reachZone.get();
        ASSERT_NE(zone, nullptr);
        auto* trigger = zone->GetComponent<platform::BoxCollider>();
        ASSERT_NE(trigger, nullptr);

        auto* navigation = NavigationController::Instance();
        navigation->StartTrackingFree(mission.carSpawnPoint.get(), zone->transform());
        ASSERT_TRUE(navigation->currentPath.has_value());
        ASSERT_FALSE(navigation->currentPath->empty());
        NavPoint* last = navigation->currentPath->back().get();
        navigation->EndTracking();
        ASSERT_NE(last, nullptr);
        Vector3 local = zone->transform()->InverseTransformPoint(last->transform()->position()) -
                        trigger->center;
        EXPECT_LE(std::abs(local.x), trigger->size.x / 2) << "the route ends beside the zone";
        EXPECT_LE(std::abs(local.z), trigger->size.z / 2) << "the route ends short of the zone";

        // The ring and the beam that mark the goal are the ones the zone hides on arrival.
        ASSERT_FALSE(zone->goalMarkers.empty());
        for (auto& marker : zone->goalMarkers)
            EXPECT_TRUE(marker) << "a goal marker names nothing";
    }
}

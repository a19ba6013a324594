// Contract 3 "Road works" as shipped, on the loaded map: the menu's configuration leads to its
// template and its missions match the mission list; the bulldozer of the second mission starts
// where the low-bed of the first one leaves it; and the bulldozer carried on the low-bed is a
// real load: gentle driving and a full brake keep it on the deck, a bend taken at speed throws
// it off and the mission is lost.
#include "gui/GUIController.h"
#include "machines/lowbed/CargoLashing.h"
#include "materials/Content.h"
#include "materials/PartOfContent.h"
#include "missions/Contract.h"
#include "missions/Mission.h"
#include "missions/MissionController.h"
#include "missions/TaskDeform.h"
#include "missions/TaskPlace.h"
#include "missions/TaskReach.h"
#include "navigation/NavPoint.h"
#include "navigation/NavigationController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "profile/ContractsConfig.h"
#include "profile/DataFolder.h"
#include "profile/MissionsConfig.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenLose.h"
#include "screens/ScreenMissionText.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/physics/VehiclePhysics.h"
#include "zones/ReachZone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

const ContractConfig* Contract3Config() {
    auto* contracts = platform::Resources::Load<ContractsConfig>("config/contracts.json");
    if (!contracts) return nullptr;
    for (const ContractConfig& entry : contracts->contracts)
        if (entry.id == 3) return &entry;
    return nullptr;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

} // namespace

TEST(Contract3, MissionsMatchTheMissionListAndTheDozerStartsWhereTheLowBedStops) {
    DataFolder data;
    TestWorld test;
    testing_support::UseShippedContent();
    ASSERT_TRUE(test.world().LoadSceneNow("Construction_Map"));
    test.Step(2);
    const ContractConfig* config = Contract3Config();
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(config->contractTemplate) << "contract 3 has no template";
    GameObject* copy = platform::Instantiate(*config->contractTemplate);
    ASSERT_NE(copy, nullptr);
    auto* contract = copy->GetComponent<Contract>();
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->id, 3);
    EXPECT_EQ(contract->reward, 400000);
    ASSERT_TRUE(config->missionsConfig);
    const auto& listed = config->missionsConfig->missions;
    ASSERT_EQ(contract->missions.size(), 4u);
    ASSERT_EQ(listed.size(), contract->missions.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(contract->missions[i]->carType, listed[i].carType);
        EXPECT_FALSE(contract->missions[i]->tasks.empty());
    }
    // The map's own mound gives way to the missions' (one of them deformable).
    for (const std::string& name : contract->disableObjects)
        EXPECT_NE(GameObject::Find(name), nullptr) << name << " is not on the map";

    auto* delivery = dynamic_cast<TaskReach*>(contract->missions[0]->tasks[0].get());
    ASSERT_TRUE(delivery && delivery->reachZone);
    auto* unload = delivery->reachZone->GetComponent<platform::BoxCollider>();
    ASSERT_NE(unload, nullptr);
    const Vector3 dozerAt = contract->missions[1]->carSpawnPoint->position();
    const Vector3 local =
        delivery->reachZone->transform()->InverseTransformPoint(dozerAt) - unload->center;
    EXPECT_LE(std::abs(local.x), unload->size.x / 2 + 2)
        << "the dozer starts away from the low-bed";
    EXPECT_LE(std::abs(local.z), unload->size.z / 2 + 2)
        << "the dozer starts away from the low-bed";
    EXPECT_NE(dynamic_cast<TaskDeform*>(contract->missions[1]->tasks[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<TaskPlace*>(contract->missions[2]->tasks[0].get()), nullptr);

    // Every route the arrow shows ends inside the zone its reach task counts, from the spawn
    // point of its mission (the low-bed from the depot, the roller along the strip).
    for (int m : {0, 3}) {
        Mission& mission = *contract->missions[m];
        platform::Transform* from = mission.carSpawnPoint.get();
        for (auto& task : mission.tasks) {
            auto* reach = dynamic_cast<TaskReach*>(task.get());
            ASSERT_NE(reach, nullptr);
            SCOPED_TRACE(task->gameObject()->name);
            ReachZone* zone = reach->reachZone.get();
            auto* trigger = zone->GetComponent<platform::BoxCollider>();
            auto* navigation = NavigationController::Instance();
            navigation->StartTrackingFree(from, zone->transform());
            ASSERT_TRUE(navigation->currentPath.has_value());
            ASSERT_FALSE(navigation->currentPath->empty());
            NavPoint* last = navigation->currentPath->back().get();
            navigation->EndTracking();
            const Vector3 end =
                zone->transform()->InverseTransformPoint(last->transform()->position()) -
                trigger->center;
            EXPECT_LE(std::abs(end.x), trigger->size.x / 2);
            EXPECT_LE(std::abs(end.z), trigger->size.z / 2);
            from = zone->transform();
        }
    }
    EXPECT_TRUE(TestWorld::Errors().empty()) << TestWorld::Errors()[0];
}

namespace {

constexpr float kFrame = 0.02f; // the test world's frame

/// The first mission played as the menu would start it: the contract chosen, the map loaded,
/// the briefing read; the low-bed stands loaded in the depot's yard.
class Delivery : public ::testing::Test {
protected:
    void SetUp() override {
        platform::AudioDevice::SetSilent(true);
        testing_support::UseShippedContent();
        const ContractConfig* config = Contract3Config();
        ASSERT_TRUE(config && config->contractTemplate);
        MissionController::selectContractTemplate = config->contractTemplate;
        MissionController::selectMissionIndex = 0;
        ASSERT_TRUE(test.world().LoadSceneNow("Construction_Map"));
        test.Simulate(1);
        auto* briefing = platform::FindObjectOfType<ScreenMissionText>();
        ASSERT_TRUE(briefing && briefing->onTextRead) << "the briefing is not showing";
        while (briefing->onTextRead)
            briefing->SetNextSlide();
        // The advert shown after a briefing holds the game until its page is closed.
        for (auto* button : platform::FindObjectsOfType<platform::Button>())
            if (button->gameObject()->name == "CloseButton" &&
                button->gameObject()->activeInHierarchy())
                button->onClick.Invoke();
        ASSERT_GT(platform::Time::timeScale(), 0) << "the game is still held";
        test.Simulate(2);
        car = CarController::Instance()->CurrentCar();
        ASSERT_NE(car, nullptr);
        body = car->GetComponent<platform::Rigidbody>();
        physics = car->GetComponent<VehiclePhysics>();
        ASSERT_TRUE(body && physics);
        for (auto* content : platform::FindObjectsOfType<Content>())
            if (content->contentType == ContentType::Bulldozer &&
                content->gameObject()->activeInHierarchy())
                if (!content->allContent.empty() && content->allContent[0])
                    dozer = content->allContent[0]->gameObject();
        ASSERT_NE(dozer, nullptr) << "the low-bed has no bulldozer on it";
        profile = platform::FindObjectOfType<PlayerProfile>();
        ASSERT_NE(profile, nullptr);
        lashing = car->GetComponent<CargoLashing>();
        ASSERT_TRUE(lashing && lashing->load);
        ASSERT_EQ(lashing->load->gameObject(), dozer);
    }
    void TearDown() override {
        if (physics)
            for (const std::string& axis :
                 {physics->throttleAxisName, physics->brakeAxisName, physics->steerAxisName})
                AxisRegistry::Virtual().SetAxis(axis, 0);
        MissionController::selectContractTemplate = nullptr;
    }

    /// Pedals and wheel held for that long: a negative throttle is the brake pedal pushed
    /// that far. The on-screen pedals publish their own values every frame, so a held key is
    /// set again before each frame. Stops early once `until` holds.
    template <class Until> void Hold(float throttle, float steer, float seconds, Until until) {
        for (float t = 0; t < seconds && !until(); t += kFrame) {
            AxisRegistry::Virtual().SetAxis(physics->throttleAxisName, std::max(throttle, 0.0f));
            AxisRegistry::Virtual().SetAxis(physics->brakeAxisName, std::max(-throttle, 0.0f));
            AxisRegistry::Virtual().SetAxis(physics->steerAxisName, steer);
            test.Step();
        }
    }
    void Hold(float throttle, float steer, float seconds) {
        Hold(throttle, steer, seconds, [] { return false; });
    }
    float Speed() const { return body->velocity().magnitude() * 3.6f; }
    /// The brake pedal down until the low-bed stands (held on, it would back up).
    void BrakeToAStop() {
        Hold(-1, 0, 10, [&] { return Speed() < 0.5f; });
    }
    void SpeedUpTo(float kmh) {
        Hold(1, 0, 30, [&] { return Speed() >= kmh; });
    }
    /// Where the load stands on the deck, in the low-bed's frame.
    Vector3 OnDeck() const {
        return car->transform()->InverseTransformPoint(dozer->transform()->position());
    }
    bool Lost() const {
        auto* gui = GUIController::Instance();
        return profile->failedMissionCount > 0 && gui && gui->activeScreen &&
               dynamic_cast<ScreenLose*>(gui->activeScreen.get());
    }

    DataFolder data;
    TestWorld test;
    Car* car = nullptr;
    platform::Rigidbody* body = nullptr;
    VehiclePhysics* physics = nullptr;
    GameObject* dozer = nullptr;
    PlayerProfile* profile = nullptr;
    CargoLashing* lashing = nullptr;
};

} // namespace

TEST_F(Delivery, TheBulldozerRidesOnTheDeckThroughGentleDrivingAndAFullBrake) {
    const Vector3 start = OnDeck();
    EXPECT_LT(std::abs(start.x), 0.3f);
    EXPECT_GT(start.y, 0.8f) << "the bulldozer is not standing on the deck";
    EXPECT_TRUE(lashing->lashed);
    SpeedUpTo(25);
    Hold(0.3f, 0.35f, 6);
    BrakeToAStop();
    EXPECT_FALSE(Lost()) << "lost in a gentle bend, at " << OnDeck().x << ", " << OnDeck().z;
    SpeedUpTo(40);
    ASSERT_GT(Speed(), 38);
    BrakeToAStop();
    EXPECT_LT(Speed(), 0.5f);
    test.Simulate(1);
    EXPECT_FALSE(Lost()) << "lost in a full brake, at " << OnDeck().x << ", " << OnDeck().z;
    EXPECT_LT(std::abs(OnDeck().x), 0.5f) << "the load stays on the deck's middle";
    EXPECT_GT(OnDeck().y, 0.8f);
    EXPECT_EQ(profile->failedMissionCount, 0);
    EXPECT_TRUE(lashing->lashed && !lashing->snapped) << "the chains broke";
    EXPECT_LT(std::abs(OnDeck().z - start.z), 0.3f) << "the load moved along the deck";
}

TEST_F(Delivery, ABendTakenAtSpeedThrowsTheBulldozerOffAndLosesTheMission) {
    SpeedUpTo(40);
    ASSERT_GT(Speed(), 38);
    Hold(0.5f, 1, 6, [&] { return Lost(); });
    EXPECT_TRUE(Lost()) << "the load is still at " << OnDeck().x << ", " << OnDeck().y << ", "
                        << OnDeck().z << " on the deck";
    EXPECT_EQ(profile->failedMissionCount, 1);
    EXPECT_TRUE(lashing->snapped);
    EXPECT_GT(Flat(OnDeck()).magnitude(), 2) << "the mission failed with the load on the deck";
}

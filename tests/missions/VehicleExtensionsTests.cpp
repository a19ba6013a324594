/*
 * Checks the mission extensions that act on a vehicle or its cargo, and the controller that spawns
 * the vehicle. A truck is described in JSON, spawned through CarController and searched for its
 * parts by component type. The extensions are started and finished directly, without a task around
 * them, and the guards' trigger methods are called by hand. Whether a guard's event reaches the
 * mission is read from failedMissionCount in the profile, which should rise only between StartTask
 * and FinishTask.
 */
#include "MissionWorld.h"

#include "materials/ContainerControl.h"
#include "materials/ContentCrossChecker.h"
#include "materials/ContentLoseChecker.h"
#include "missions/ExtContainerSetup.h"
#include "missions/ExtContentCollisionCheck.h"
#include "missions/ExtInitContent.h"
#include "missions/ExtInitSelfContent.h"
#include "missions/ExtLoseCargoChecker.h"
#include "platform/physics/BoxCollider.h"
#include "vehicles/CarController.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::MissionWorld;

namespace {

// A truck template: a body with a container and a cargo storage showing a physical pile of
// two parts, and a lose checker around the load.
void WriteTruck(MissionWorld& game) {
    // The body and the storage both show the same pile. It has two parts, as many as the cargo
    // test asks for, and physicsContent marks it as cargo that is handed to the controller.
    game.test.WriteContent("templates/cars/Truck.json", R"({ "name": "Truck", "id": "truck",
      "components": [ { "type": "Car", "carType": "Truck", "carContentStorage": "#storage" } ],
      "children": [
        { "name": "Body", "id": "body", "components": [
            { "type": "UnloadingContentZone" },
            { "type": "VisualContentStorage", "contentVisuals": ["#pile"] },
            { "type": "ContainerControl" } ] },
        { "name": "Storage", "id": "storage", "components": [
            { "type": "VisualContentStorage", "contentVisuals": ["#pile"] } ] },
        { "name": "Pile", "id": "pile", "components": [
            { "type": "Content", "contentType": "Pile", "physicsContent": true,
              "allContent": ["#p0", "#p1"] } ],
          "children": [ { "name": "P0", "id": "p0", "components": [ { "type": "PartOfContent" } ] },
                        { "name": "P1", "id": "p1", "components": [ { "type": "PartOfContent" } ] } ] },
        { "name": "LoadGuard", "components": [ { "type": "ContentLoseChecker" } ] },
        { "name": "CabGuard", "components": [ { "type": "ContentCrossChecker" } ] } ] })");
    // Ties the car type to its template path; SpawnCar is given the type alone and finds the
    // template through this entry.
    game.test.WriteContent("config/cars.json", R"({ "cars": [
      { "carType": "Truck", "carTemplate": "templates/cars/Truck.json" } ] })");
}

struct TruckMission {
    MissionWorld game;
    CarController* cars = nullptr;
    Car* car = nullptr;
    // The order matters: the files must exist before the config is loaded, and the config must be
    // set before the car is spawned. The closing frame runs before a test touches the truck.
    TruckMission() {
        WriteTruck(game);
        cars = game.test.Make<CarController>("CarController");
        cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
        auto* spawn = platform::GameObject::Create("Spawn");
        spawn->transform()->SetPosition({10, 0, 5});
        car = cars->SpawnCar(CarType::Truck, spawn->transform());
        game.test.Step();
    }
    // Searches the spawned car and not the whole scene, so the part found belongs to this truck.
    // It needs a car that was spawned successfully.
    template <class T> T* Part() const { return car->GetComponentInChildren<T>(true); }
};

} // namespace

TEST(CarController, SpawnsAtThePointAndClearRemovesTheVehicleAndItsCargo) {
    TruckMission truck;
    ASSERT_NE(truck.car, nullptr);
    EXPECT_EQ(truck.cars->CurrentCar(), truck.car);
    EXPECT_EQ(truck.car->Type(), CarType::Truck);
    EXPECT_NEAR(truck.car->transform()->position().x, 10.0f, 1e-5f);
    auto* loose = truck.game.test.Make<Content>("LooseCrate");
    truck.cars->AddPhysicContent(loose);
    // Adding the same crate twice must leave one entry.
    truck.cars->AddPhysicContent(loose);
    EXPECT_EQ(truck.cars->physicContents.size(), 1u);
    // Taken before the clearing, because a Ref reads as null once its object is destroyed, while
    // the raw pointers could no longer be examined.
    platform::Ref<Car> gone = truck.car;
    platform::Ref<Content> crate = loose;
    truck.cars->ClearCar();
    truck.game.test.Step();
    EXPECT_FALSE(gone);
    EXPECT_FALSE(crate);
    EXPECT_EQ(truck.cars->CurrentCar(), nullptr);
    // The config has no entry for None, so the result is null, and the missing spawn point does no
    // harm.
    EXPECT_EQ(truck.cars->SpawnCar(CarType::None, nullptr), nullptr);
}

TEST(TaskExtensions, InitSelfContentLoadsTheVehicleAndHandsPhysicalCargoOver) {
    TruckMission truck;
    auto* ext = truck.game.test.Make<ExtInitSelfContent>("Ext");
    ext->contentType = ContentType::Pile;
    ext->count = 2;
    ext->StartTask();
    ASSERT_NE(truck.car->ContentStorage()->CurrentContent(), nullptr);
    EXPECT_EQ(truck.car->ContentStorage()->CurrentContent()->Count(), 2);
    // Being registered with the controller is what lets ClearCar remove the load together with the
    // vehicle.
    ASSERT_EQ(truck.cars->physicContents.size(), 1u);
    EXPECT_EQ(truck.cars->physicContents[0].get(), truck.car->ContentStorage()->CurrentContent());
}

TEST(TaskExtensions, ContainerSetupReachesTheVehiclesContainer) {
    TruckMission truck;
    // The extension is given no reference to the truck; it has to find the container through the
    // current vehicle when it starts.
    auto* ext = truck.game.test.Make<ExtContainerSetup>("Ext");
    ext->emptyAllContent = false;
    ext->StartTask();
    EXPECT_FALSE(truck.Part<ContainerControl>()->emptyAllContent);
}

TEST(TaskExtensions, LoseCargoFailsTheMissionPerLeavingPartWhileTheTaskRuns) {
    TruckMission truck;
    // Made without a contract. Failing a mission still raises the profile's count and shows the
    // lose screen.
    truck.game.controller = truck.game.test.Make<MissionController>("MissionController");
    auto* ext = truck.game.test.Make<ExtLoseCargoChecker>("Ext");
    ext->StartTask();
    auto* guard = truck.Part<ContentLoseChecker>();
    ASSERT_EQ(ext->checker.get(), guard);
    auto* part = truck.Part<PartOfContent>();
    // The guard is told of a collider, so the part gets one, and the guard can recognise the part
    // by the object that carries it.
    auto* collider = part->gameObject()->AddComponent<platform::BoxCollider>();
    guard->OnTriggerExit(*collider);
    EXPECT_EQ(truck.game.profile->failedMissionCount, 1);
    EXPECT_TRUE(truck.game.Shows(truck.game.lose));
    ext->FinishTask();
    guard->OnTriggerExit(*collider);
    EXPECT_EQ(truck.game.profile->failedMissionCount, 1) << "not watched after the task";
    EXPECT_TRUE(guard->loseListeners.empty());
}

TEST(TaskExtensions, ContentCollisionFailsTheMissionOnlyWhileTheTaskRuns) {
    MissionWorld game;
    game.controller = game.test.Make<MissionController>("MissionController");
    auto* guard = game.test.Make<ContentCrossChecker>("Pipe");
    auto* ext = game.test.Make<ExtContentCollisionCheck>("Ext");
    ext->checkers.emplace_back(guard);
    auto* crate = game.test.Make<Content>("Crate");
    auto* collider = crate->gameObject()->AddComponent<platform::BoxCollider>();
    ext->StartTask();
    guard->OnTriggerEnter(*collider);
    EXPECT_EQ(game.profile->failedMissionCount, 1);
    ext->FinishTask();
    // Leaving first makes the next entry a new contact. Otherwise an unchanged count could come
    // from the guard still holding the crate and not from the finished extension.
    guard->OnTriggerExit(*collider);
    guard->OnTriggerEnter(*collider);
    EXPECT_EQ(game.profile->failedMissionCount, 1);
}

// A guard on the vehicle (round a crane's cab) is watched only when the extension asks for
// the vehicle's checkers, and only while its task runs.
TEST(TaskExtensions, ContentCollisionWatchesTheVehiclesOwnCheckersWhenAsked) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        // Built anew on each pass, so the failure count starts from zero and the expected value is
        // 1 or 0 with nothing carried over.
        TruckMission truck;
        truck.game.controller = truck.game.test.Make<MissionController>("MissionController");
        auto* ext = truck.game.test.Make<ExtContentCollisionCheck>("Ext");
        ext->vehicleCheckers = asked;
        ext->StartTask();
        auto* guard = truck.Part<ContentCrossChecker>();
        ASSERT_NE(guard, nullptr);
        auto* beam = truck.game.test.Make<Content>("Beam");
        auto* collider = beam->gameObject()->AddComponent<platform::BoxCollider>();
        guard->OnTriggerEnter(*collider);
        EXPECT_EQ(truck.game.profile->failedMissionCount, asked ? 1 : 0);
        ext->FinishTask();
        EXPECT_FALSE(guard->onContentCollision) << "no longer watched after the task";
    }
}

TEST(TaskExtensions, InitContentFillsItsStoragesAndEmptiesThemAtTheEnd) {
    MissionWorld game;
    auto* storage = game.test.Make<VisualContentStorage>("Storage");
    auto* sand = game.test.Make<Content>("Sand", storage->transform());
    sand->contentType = ContentType::Ground;
    // Three parts, of which the extension asks for two, so a count of 2 shows that the requested
    // amount is used and not the whole pile.
    for (int i = 0; i < 3; ++i)
        sand->allContent.emplace_back(game.test.Make<PartOfContent>("P", sand->transform()));
    storage->contentVisuals.emplace_back(sand);
    auto* ext = game.test.Make<ExtInitContent>("Ext");
    ext->contentStorages.push_back({storage, ContentType::Ground, 2});
    game.test.Step();
    ext->StartTask();
    ASSERT_EQ(storage->CurrentContent(), sand);
    EXPECT_EQ(sand->Count(), 2);
    // Finishing has to undo the filling, so the storage ends without current content.
    ext->FinishTask();
    EXPECT_EQ(storage->CurrentContent(), nullptr);
}

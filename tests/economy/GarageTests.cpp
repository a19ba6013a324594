// The menu's showroom: which vehicle models stand for which profile, that they are still
// models, and which one the camera frames.
#include "economy/Garage.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"

#include <gtest/gtest.h>

#include <string>

using namespace Construction;
using platform::GameObject;
using platform::Vector3;
using testing_support::DataFolder;
using testing_support::TestWorld;

namespace {

const char* kCars = R"({ "cars": [
  { "carType": "Truck", "carTemplate": "templates/truck.json", "name": "car.Truck" },
  { "carType": "Roller", "carTemplate": "templates/roller.json", "name": "car.Roller" },
  { "carType": "Belaz", "carTemplate": "templates/belaz.json", "name": "car.Belaz" },
  { "carType": "Kamaz", "name": "car.Kamaz" } ] })";

/// A machine as the game spawns it: a body that falls, a collider, a behaviour that records
/// whether it woke up, a driver's camera, and one box that draws it.
std::string Machine(const char* name, float length) {
    return std::string(R"({ "name": ")") + name + R"(", "tag": "Player", "components": [
    { "type": "Rigidbody", "mass": 1000 }, { "type": "BoxCollider", "size": [2, 2, )" +
           std::to_string(length) + R"(] },
    { "type": "Recorder", "label": ")" +
           name + R"(" } ],
  "children": [
    { "name": "Body", "transform": { "position": [0, 1, 0], "scale": [2, 2, )" +
           std::to_string(length) + R"(] },
      "components": [ { "type": "MeshFilter", "mesh": "primitive:cube" },
                      { "type": "MeshRenderer" } ] },
    { "name": "DriverCamera", "components": [ { "type": "Camera" } ] } ] })";
}

const char* kScene = R"({ "objects": [
  { "name": "Eye", "id": "eye", "components": [ { "type": "Camera", "fieldOfView": 40 } ] },
  { "name": "Showroom", "components": [ { "type": "Garage", "carsConfig": "config/cars.json",
      "showCamera": "#eye", "frameBottom": 0.4, "frameTop": 0.9 } ] } ] })";

struct Showroom {
    DataFolder data;
    TestWorld test;
    PlayerProfile* profile = nullptr;
    Garage* garage = nullptr;

    explicit Showroom(bool debug = false) {
        test.WriteContent("config/cars.json", kCars);
        test.WriteContent("templates/truck.json", Machine("Truck", 6));
        test.WriteContent("templates/roller.json", Machine("Roller", 4));
        test.WriteContent("templates/belaz.json", Machine("Belaz", 10));
        test.WriteContent("scenes/showroom.json", kScene);
        GameManager::Instance()->SetIsDebug(debug);
        profile = PlayerProfile::Activate();
        platform::Input::Install(test.world());
        test.Step(); // a new profile: Truck, Excavator and CraneTower owned
        testing_support::Calls().clear();
        EXPECT_TRUE(test.world().LoadSceneNow("showroom"));
        test.Step();
        garage = platform::FindObjectOfType<Garage>();
    }
    ~Showroom() {
        platform::Input::Reset();
        GameManager::Instance()->SetIsDebug(false);
    }

    GameObject* Eye() const { return GameObject::Find("Eye"); }
};

/// Whether the model keeps only what draws it.
void ExpectStillModel(GameObject& model) {
    EXPECT_EQ(model.tag, "Untagged");
    EXPECT_FALSE(model.GetComponentsInChildren<platform::MeshRenderer>(true).empty());
    for (auto* t : model.GetComponentsInChildren<platform::Transform>(true))
        for (const auto& component : t->gameObject()->components()) {
            platform::Component* c = component.get();
            EXPECT_TRUE(dynamic_cast<platform::Transform*>(c) ||
                        dynamic_cast<platform::MeshFilter*>(c) ||
                        dynamic_cast<platform::MeshRenderer*>(c))
                << t->gameObject()->name << " keeps a " << c->GetType().name;
        }
}

} // namespace

TEST(Garage, OnlyOwnedMachinesStandAndABoughtOneJoinsTheRow) {
    Showroom room;
    Garage& garage = *room.garage;
    GameObject* truck = garage.ModelOf(CarType::Truck);
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(garage.ModelOf(CarType::Roller), nullptr);
    EXPECT_EQ(garage.ModelOf(CarType::Belaz), nullptr);
    EXPECT_EQ(garage.ModelOf(CarType::Kamaz), nullptr); // owned by nobody, and no template
    EXPECT_EQ(garage.cars.size(), 1u);                  // nothing is built for a shelf
    EXPECT_EQ(garage.selected(), CarType::Truck);
    ExpectStillModel(*truck);
    EXPECT_TRUE(testing_support::Calls().empty()); // no behaviour of the template woke up

    // Bought in the shop: the next refresh adds it beside the first, and still nothing acts.
    room.profile->AddCar("Roller", false);
    garage.ShowOwnedCars();
    garage.ShowOwnedCars(); // twice builds nothing twice
    GameObject* roller = garage.ModelOf(CarType::Roller);
    ASSERT_NE(roller, nullptr);
    EXPECT_EQ(garage.cars.size(), 2u);
    EXPECT_EQ(garage.selected(), CarType::Truck); // the choice stays
    ExpectStillModel(*roller);
    // Side by side along x, the roller's box clear of the truck's (2 m wide each).
    EXPECT_GE(truck->transform()->position().x - roller->transform()->position().x,
              2 + garage.spacing - 0.01f);
    const Vector3 before = roller->transform()->position();
    room.test.Step(50);
    EXPECT_EQ(roller->transform()->position(), before); // no body makes it fall
    EXPECT_TRUE(testing_support::Calls().empty());
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(Garage, TheRowKeepsTheCardsOrderWhateverTheOrderOfPurchase) {
    Showroom room;
    room.profile->AddCar("Belaz", false);
    room.garage->ShowOwnedCars();
    room.profile->AddCar("Roller", false); // configured between the truck and the belaz
    room.garage->ShowOwnedCars();
    const auto x = [&](CarType type) {
        GameObject* model = room.garage->ModelOf(type);
        return model ? model->transform()->position().x : 0.0f;
    };
    EXPECT_GT(x(CarType::Truck), x(CarType::Roller)); // left to right on screen: towards -x
    EXPECT_GT(x(CarType::Roller), x(CarType::Belaz));
}

TEST(Garage, DebugShowsEveryMachineWithATemplate) {
    Showroom room(true);
    for (CarType type : {CarType::Truck, CarType::Roller, CarType::Belaz})
        EXPECT_NE(room.garage->ModelOf(type), nullptr) << CarTypeName(type);
    EXPECT_EQ(room.garage->ModelOf(CarType::Kamaz), nullptr);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

TEST(Garage, TheCameraFramesTheSelectedMachineAndADragTurnsIt) {
    Showroom room(true);
    Garage& garage = *room.garage;
    GameObject* eye = room.Eye();
    GameObject* belaz = garage.ModelOf(CarType::Belaz);
    ASSERT_NE(belaz, nullptr);

    // Only a shown machine can be chosen.
    EXPECT_FALSE(garage.Select(CarType::Kamaz));
    EXPECT_FALSE(garage.Select(CarType::None));
    EXPECT_EQ(garage.selected(), CarType::Truck);
    EXPECT_LT((eye->transform()->position() - garage.cameraGoal()).magnitude(), 0.01f);

    ASSERT_TRUE(garage.Select(CarType::Belaz));
    EXPECT_EQ(garage.selected(), CarType::Belaz);
    room.test.Simulate(3);
    EXPECT_LT((eye->transform()->position() - garage.cameraGoal()).magnitude(), 0.05f);
    // The camera looks at the belaz: the whole of it inside the band left open for it, its
    // middle near the band's middle.
    auto* camera = eye->GetComponent<platform::Camera>();
    Vector3 middle = belaz->transform()->TransformPoint(Vector3(0, 1, 0));
    Vector3 view = camera->WorldToViewportPoint(middle);
    EXPECT_GT(view.z, 0);
    EXPECT_NEAR(view.x, 0.5f, 0.1f);
    EXPECT_NEAR(view.y, 0.65f, 0.1f);
    for (float x : {-1.0f, 1.0f})
        for (float y : {0.0f, 2.0f})
            for (float z : {-5.0f, 5.0f}) {
                Vector3 corner = camera->WorldToViewportPoint(
                    belaz->transform()->TransformPoint(Vector3(x, y, z)));
                EXPECT_GT(corner.x, 0.0f);
                EXPECT_LT(corner.x, 1.0f);
                EXPECT_GT(corner.y, 0.4f - 0.02f);
                EXPECT_LT(corner.y, 0.9f + 0.02f);
            }

    // A drag away from the UI turns the chosen machine, and no other.
    const auto turnOf = [](GameObject* model) { return model->transform()->eulerAngles().y; };
    GameObject* truck = garage.ModelOf(CarType::Truck);
    const float belazBefore = turnOf(belaz), truckBefore = turnOf(truck);
    platform::Input::InjectPointerDown(1, platform::Vector2(400, 300));
    room.test.Step();
    platform::Input::InjectPointerMove(1, platform::Vector2(300, 300));
    room.test.Step();
    platform::Input::InjectPointerUp(1, platform::Vector2(300, 300));
    room.test.Step();
    EXPECT_GT(std::abs(turnOf(belaz) - belazBefore), 10.0f);
    EXPECT_EQ(turnOf(truck), truckBefore);

    // Sold off (a profile reset): the choice falls back to a machine still shown.
    room.profile->purchasedCars = {"Truck"};
    GameManager::Instance()->SetIsDebug(false);
    garage.ShowOwnedCars();
    EXPECT_EQ(garage.ModelOf(CarType::Belaz), nullptr);
    EXPECT_EQ(garage.selected(), CarType::Truck);
}

TEST(Garage, TheShippedGlbMachinesBuildAsStillModels) {
    DataFolder data;
    TestWorld test;
    testing_support::UseShippedContent();
    GameManager::Instance()->SetIsDebug(false);
    PlayerProfile* profile = PlayerProfile::Activate();
    test.Step();
    profile->purchasedCars = {"Excavator", "Truck"};
    auto* garage = test.Make<Garage>("Showroom");
    garage->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json");
    ASSERT_NE(garage->carsConfig.get(), nullptr);
    test.Step();
    for (CarType type : {CarType::Excavator, CarType::Truck}) {
        SCOPED_TRACE(CarTypeName(type));
        GameObject* model = garage->ModelOf(type);
        ASSERT_NE(model, nullptr);
        ExpectStillModel(*model);
        EXPECT_EQ(model->GetComponentsInChildren<Car>(true).size(), 0u);
    }
    EXPECT_EQ(garage->cars.size(), 2u);
    EXPECT_TRUE(TestWorld::Errors().empty());
}

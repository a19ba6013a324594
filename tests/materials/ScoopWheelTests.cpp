#include "ground/Deformer.h"
#include "materials/scoops/KDMScoopControl.h"
#include "materials/scoops/KDMScoopTrigger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Construction;
using platform::GameObject;
using platform::LogLevel;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

enum class GroundKind { Box, Terrain };

/// A digging machine (a kinematic body) whose bucket wheel sits two levels down under the arm
/// that carries its controller; a ground collider tagged "Ground" around the origin and an
/// untagged rock elsewhere.
struct Wheel {
    TestWorld test;
    GameObject* machine = nullptr;
    KDMScoopControl* control = nullptr;
    KDMScoopControl* rootControl = nullptr;
    Deformer* deformer = nullptr;
    KDMScoopTrigger* trigger = nullptr;
    std::shared_ptr<platform::TerrainData> terrain;

    explicit Wheel(GroundKind kind) {
        machine = GameObject::Create("Machine");
        machine->transform()->SetPosition({-30, 0, 0});
        auto* body = machine->AddComponent<platform::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        rootControl = machine->AddComponent<KDMScoopControl>();
        auto* arm = GameObject::Create("Arm", machine->transform());
        control = arm->AddComponent<KDMScoopControl>();
        auto* hub = GameObject::Create("Hub", arm->transform());
        auto* wheel = GameObject::Create("Wheel", hub->transform());
        wheel->AddComponent<platform::BoxCollider>()->isTrigger = true;
        deformer = wheel->AddComponent<Deformer>();
        deformer->SetEnabled(false);
        trigger = wheel->AddComponent<KDMScoopTrigger>();

        auto* ground = GameObject::Create("Ground");
        ground->tag = "Ground";
        if (kind == GroundKind::Box) {
            ground->AddComponent<platform::BoxCollider>()->size = {4, 4, 4};
        } else {
            terrain = std::make_shared<platform::TerrainData>();
            terrain->SetHeightmapResolution(9);
            terrain->SetSize({8, 4, 8});
            std::vector<float> flat(81, 0.5f);
            terrain->SetHeights(0, 0, 9, 9, flat.data());
            ground->transform()->SetPosition({-4, -2, -4}); // surface at y 0 around the origin
            ground->AddComponent<platform::Terrain>()->SetTerrainData(terrain);
            ground->AddComponent<platform::TerrainCollider>();
        }
        auto* rock = GameObject::Create("Rock");
        rock->transform()->SetPosition({10, 0, 0});
        rock->AddComponent<platform::BoxCollider>()->size = {4, 4, 4};
        test.Step();
    }
    void MoveTo(const Vector3& where, int frames = 2) {
        machine->transform()->SetPosition(where);
        test.Step(frames);
    }
};

class ScoopWheel : public testing::TestWithParam<GroundKind> {};

} // namespace

// The cut follows the ground contact: switched on only while the running wheel is in ground,
// and kept on after the wheel stops until it leaves the ground, so the last cut is finished.
TEST_P(ScoopWheel, DeformerFollowsTheGroundContact) {
    Wheel wheel(GetParam());
    EXPECT_EQ(wheel.trigger->scoopControl.get(), wheel.control) << "the nearest controller";
    EXPECT_EQ(wheel.trigger->deformer.get(), wheel.deformer);
    wheel.control->isScoopActive = true;

    wheel.MoveTo({10, 0, 0}); // an untagged rock
    EXPECT_FALSE(wheel.deformer->enabled());
    EXPECT_FALSE(wheel.control->underGround);

    wheel.MoveTo({0, 0, 0});
    EXPECT_TRUE(wheel.deformer->enabled());
    EXPECT_TRUE(wheel.control->underGround);
    EXPECT_FALSE(wheel.rootControl->underGround);

    wheel.control->isScoopActive = false;
    wheel.test.Step(5);
    EXPECT_TRUE(wheel.deformer->enabled()) << "stays on until the contact ends";
    EXPECT_TRUE(wheel.control->underGround);

    wheel.MoveTo({-30, 0, 0});
    EXPECT_FALSE(wheel.deformer->enabled());
    EXPECT_FALSE(wheel.control->underGround);

    // A wheel that is not running does not cut when it enters the ground.
    wheel.MoveTo({0, 0, 0}, 5);
    EXPECT_FALSE(wheel.deformer->enabled());
    EXPECT_FALSE(wheel.control->underGround);
    // Started in the ground: it cuts from the next physics step on.
    wheel.control->isScoopActive = true;
    wheel.test.Step();
    EXPECT_TRUE(wheel.deformer->enabled());
    EXPECT_TRUE(TestWorld::Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Grounds, ScoopWheel, testing::Values(GroundKind::Box, GroundKind::Terrain),
                         [](const testing::TestParamInfo<GroundKind>& info) {
                             return info.param == GroundKind::Box ? "Box" : "Terrain";
                         });

// A trigger without its parts is reported once and does nothing on contact.
TEST(ScoopWheelSetup, MissingPartsAreReported) {
    TestWorld test;
    auto* wheel = GameObject::Create("LoneWheel");
    wheel->AddComponent<platform::BoxCollider>()->isTrigger = true;
    wheel->AddComponent<platform::Rigidbody>()->isKinematic = true;
    wheel->AddComponent<KDMScoopTrigger>();
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error,
                                  "LoneWheel: KDMScoopTrigger needs a Deformer on its object"));
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Error,
        "LoneWheel: KDMScoopTrigger needs a KDMScoopControl on its object or above"));
    auto* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->AddComponent<platform::BoxCollider>();
    test.Step(3);
    ground->SetActive(false);
    test.Step();
}

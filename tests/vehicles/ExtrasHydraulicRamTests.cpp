/*
 * Checks that hydraulic rams turn to face their targets and that sliding stages share out the
 * extension. The first test makes two rams each other's target across a hinge, poses the hinge,
 * steps the world once and compares the result with values computed from the new world positions.
 * The second test covers a ram that has no target.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"
#include "vehicles/extras/HydraulicRam.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using Construction::HydraulicRam;

namespace {

/// A boom on a hinge with a cylinder from the base to the boom; the stages slide evenly.
TEST(HydraulicRamTest, BarrelAndRodStayAimedAtEachOtherAsTheJointTurns) {
    testing_support::TestWorld test;
    GameObject* base = GameObject::Create("Base");
    GameObject* boom = GameObject::Create("Boom", base->transform());
    boom->transform()->SetLocalPosition(Vector3(0, 2, 0));
    // The barrel hangs on the base and the rod on the boom, so turning the boom moves the rod's
    // end alone.
    GameObject* barrelObject = GameObject::Create("Barrel", base->transform());
    barrelObject->transform()->SetLocalPosition(Vector3(0, 0.5f, 1));
    GameObject* rodObject = GameObject::Create("Rod", boom->transform());
    rodObject->transform()->SetLocalPosition(Vector3(0, 0, 2));
    GameObject* stage1 = GameObject::Create("Stage1", barrelObject->transform());
    GameObject* stage2 = GameObject::Create("Stage2", barrelObject->transform());
    auto* barrel = barrelObject->AddComponent<HydraulicRam>();
    auto* rod = rodObject->AddComponent<HydraulicRam>();
    barrel->target = rodObject->transform();
    // The hinge turns about X and both ends lie in the plane x = 0, so this up vector stays
    // perpendicular to the line of aim at every angle.
    barrel->up = Vector3(1, 0, 0);
    barrel->stages = {stage1->transform(), stage2->transform()};
    barrel->retractedLength = 1.0f;
    rod->target = barrelObject->transform();
    rod->up = Vector3(1, 0, 0);

    // At 0 degrees the ends are sqrt(1.5² + 1²) = 1.80 apart, giving an extension of 0.80 and
    // stages at about 0.27 and 0.53. At 60 degrees they are about 0.23 apart, less than the
    // retracted length.
    for (float angle : {0.0f, -40.0f, 60.0f}) {
        boom->transform()->SetLocalRotation(Quaternion::Euler(angle, 0, 0));
        test.Step();
        Vector3 a = barrelObject->transform()->position(), b = rodObject->transform()->position();
        Vector3 along = (b - a).normalized();
        EXPECT_GT(Vector3::Dot(barrelObject->transform()->forward(), along), 0.9999f) << angle;
        EXPECT_GT(Vector3::Dot(rodObject->transform()->forward(), -along), 0.9999f) << angle;
        // Shorter than retracted, the stages stay home.
        float extension = std::max(0.0f, (b - a).magnitude() - 1.0f);
        EXPECT_NEAR(stage1->transform()->localPosition().z, extension / 3, 1e-4f) << angle;
        EXPECT_NEAR(stage2->transform()->localPosition().z, extension * 2 / 3, 1e-4f) << angle;
    }
}

TEST(HydraulicRamTest, WithoutATargetNothingMoves) {
    testing_support::TestWorld test;
    GameObject* object = GameObject::Create("Barrel");
    // A start other than identity reveals a ram that resets its rotation.
    object->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    auto* ram = object->AddComponent<HydraulicRam>();
    test.Step();
    EXPECT_LT(Quaternion::Angle(object->transform()->localRotation(), Quaternion::Euler(0, 30, 0)),
              0.01f);
    EXPECT_EQ(ram->Length(), 0.0f);
}

} // namespace

#include "machines/common/MoveCarHydroMech.h"
#include "machines/common/RotateCarHydroMech.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A boom turning about z at the origin, a barrel pinned on the base below it and a rod
/// pinned on the boom, both aimed at each other; a piston slides inside the barrel and its
/// tip starts on the rod's pin. `pistonYaw` turns the piston in the barrel (its own axes no
/// longer along the barrel's) to show the slide is taken in the barrel's frame.
struct Cylinder {
    Transform* boom = nullptr;
    Transform* barrel = nullptr;
    Transform* rod = nullptr;
    Transform* piston = nullptr;
    Transform* tip = nullptr;

    explicit Cylinder(float pistonYaw) {
        auto* base = GameObject::Create("Base");
        boom = GameObject::Create("Boom", base->transform())->transform();
        Vector3 barrelPin(0.5f, -1.5f, 0), rodPin(2, 0, 0);
        barrel = GameObject::Create("Barrel", base->transform())->transform();
        barrel->SetLocalPosition(barrelPin);
        barrel->SetLocalRotation(Quaternion::LookRotation(rodPin - barrelPin, Vector3(0, 0, 1)));
        rod = GameObject::Create("Rod", boom)->transform();
        rod->SetLocalPosition(rodPin);
        rod->SetLocalRotation(Quaternion::LookRotation(barrelPin - rodPin, Vector3(0, 0, 1)));
        piston = GameObject::Create("Piston", barrel)->transform();
        piston->SetLocalRotation(Quaternion::Euler(0, pistonYaw, 0));
        tip = GameObject::Create("Tip", piston)->transform();
        tip->SetPosition(rod->position());

        auto* aim = barrel->gameObject()->AddComponent<RotateCarHydroMech>();
        aim->jointPointSource = barrel;
        aim->jointPointDestination = rod;
        auto* back = rod->gameObject()->AddComponent<RotateCarHydroMech>();
        back->jointPointSource = rod;
        back->jointPointDestination = barrel;
        auto* slide = piston->gameObject()->AddComponent<MoveCarHydroMech>();
        slide->jointPointSource = barrel;
        slide->jointPointDestination = rod;
    }
};

float Misaim(const Transform* end, const Transform* other) {
    Vector3 want = (other->position() - end->position()).normalized();
    return Vector3::Angle(end->forward(), want);
}

} // namespace

// Barrel and rod stay aimed at each other's pins and the piston's tip stays on the rod's pin
// at the joint's minimum, middle and maximum, reached step by step and then in one jump;
// after swinging back and forth the barrel returns to its first pose with its roll.
TEST(HydroMech, CylinderStaysOnItsPinsOverTheJointsRange) {
    for (float pistonYaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(pistonYaw);
        TestWorld test;
        Cylinder c(pistonYaw);
        test.Step();
        Quaternion barrelStart = c.barrel->localRotation();
        for (float angle : {-40.0f, 5.0f, 50.0f}) {
            SCOPED_TRACE(angle);
            float from = c.boom->localEulerAngles().z;
            from = from > 180 ? from - 360 : from;
            for (int k = 1; k <= 20; ++k) {
                c.boom->SetLocalEulerAngles({0, 0, from + (angle - from) * k / 20.0f});
                test.Step();
            }
            EXPECT_LT(Misaim(c.barrel, c.rod), 0.05f);
            EXPECT_LT(Misaim(c.rod, c.barrel), 0.05f);
            EXPECT_LT(Vector3::Distance(c.tip->position(), c.rod->position()), 1e-3f);
        }
        c.boom->SetLocalEulerAngles({0, 0, -40});
        test.Step();
        EXPECT_LT(Vector3::Distance(c.tip->position(), c.rod->position()), 1e-3f) << "one jump";
        for (int swing = 0; swing < 5; ++swing)
            for (float angle : {50.0f, -40.0f}) {
                c.boom->SetLocalEulerAngles({0, 0, angle});
                test.Step();
            }
        c.boom->SetLocalEulerAngles({0, 0, 0});
        test.Step();
        EXPECT_LT(Quaternion::Angle(c.barrel->localRotation(), barrelStart), 0.05f);
    }
}

// A joint posed before the cylinder's first frame: with the model's aim axis given as the
// reference, barrel and rod point at each other's pins from that frame on.
TEST(HydroMech, GivenAimAxisFollowsAJointPosedBeforeTheFirstFrame) {
    TestWorld test;
    Cylinder c(0);
    c.barrel->gameObject()->GetComponent<RotateCarHydroMech>()->startDirect = {0, 0, 1};
    c.rod->gameObject()->GetComponent<RotateCarHydroMech>()->startDirect = {0, 0, 1};
    c.boom->SetLocalEulerAngles({0, 0, 35});
    test.Step();
    EXPECT_LT(Misaim(c.barrel, c.rod), 0.05f);
    EXPECT_LT(Misaim(c.rod, c.barrel), 0.05f);
}

// Pins that are missing, or that coincide, leave the parts where they are and log once.
TEST(HydroMech, MissingOrCoincidentPinsMoveNothing) {
    TestWorld test;
    auto* object = GameObject::Create("Ram");
    auto* aim = object->AddComponent<RotateCarHydroMech>();
    auto* slide = object->AddComponent<MoveCarHydroMech>();
    auto* pin = GameObject::Create("Pin")->transform();
    aim->jointPointSource = pin;
    aim->jointPointDestination = pin;
    test.Step(3);
    EXPECT_EQ(object->transform()->localRotation(), Quaternion::identity());
    EXPECT_EQ(object->transform()->localPosition(), Vector3());
    EXPECT_TRUE(TestWorld::Logged(platform::LogLevel::Error,
                                  "MoveCarHydroMech on Ram: a joint point is missing"));
    EXPECT_EQ(slide->startDistance, 0);
}

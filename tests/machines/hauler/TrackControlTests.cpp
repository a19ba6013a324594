#include "cameras/CameraMarkers.h"
#include "cameras/CameraOrbit.h"
#include "gui/GUIController.h"
#include "machines/MachineRig.h"
#include "machines/hauler/TrackControl.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/CarController.h"
#include "vehicles/physics/VehicleCamera.h"

#include <gtest/gtest.h>

using namespace Construction;
using machine_tests::MachineRig;
using testing_support::TestWorld;

namespace {

constexpr float kFrame = 0.02f;

TrackControl* AddBody(MachineRig& rig) {
    auto* control = rig.root->AddComponent<TrackControl>();
    control->body = rig.boom;
    control->scoopAxisName = "Body";
    control->tipEventTag = "Tip";
    rig.Activate();
    return control;
}

} // namespace

// The body moves only past 0.6 either way, at 20 degrees a second, and never leaves 0..70.
TEST(TrackControl, StickMovesTheBodyWithinItsRange) {
    struct Case {
        float stick, seconds, angle;
    } cases[] = {{0.6f, 1, 0}, {0.61f, 1, 20}, {1, 2, 40}, {1, 10, 70}, {-1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stick);
        TestWorld test(kFrame);
        MachineRig rig(CarType::Truck);
        TrackControl* body = AddBody(rig);
        MachineRig::Stick("Body", c.stick);
        test.Simulate(c.seconds);
        EXPECT_NEAR(body->currentBodyAngle, c.angle, 1e-3f);
        float x = rig.boom->localEulerAngles().x;
        EXPECT_NEAR(x > 180 ? 360 - x : -x, c.angle, 0.05f) << "raised by the angle";
    }
}

// A tap of the switch raises the body all the way, holds it, lowers it; a stick push takes
// over at once and ends the cycle where the body is.
TEST(TrackControl, TipSwitchCycleAndTheStickTakingOver) {
    TestWorld test(kFrame);
    test.Make<GUIController>("GUIController");
    MachineRig rig(CarType::Truck);
    TrackControl* body = AddBody(rig);
    test.Step();
    GUIController::Instance()->RaiseGuiEvent("Tip", 1);
    test.Simulate(4);
    EXPECT_FLOAT_EQ(body->currentBodyAngle, 70);
    EXPECT_TRUE(body->IsTipping());
    test.Simulate(4.5f);
    EXPECT_FLOAT_EQ(body->currentBodyAngle, 0);
    EXPECT_FALSE(body->IsTipping());

    GUIController::Instance()->RaiseGuiEvent("Tip", 1);
    test.Simulate(1);
    MachineRig::Stick("Body", -1);
    test.Step();
    EXPECT_FALSE(body->IsTipping());
    MachineRig::Stick("Body", 0);
    float held = body->currentBodyAngle;
    test.Simulate(2);
    EXPECT_FLOAT_EQ(body->currentBodyAngle, held) << "the cycle does not resume";
}

// The shipped haul truck with its body tipped all the way: both views stand back far enough
// that the raised body is seen whole, its far end inside the picture.
TEST(TrackControl, TippedHaulTruckIsSeenWholeInBothViews) {
    TestWorld test;
    testing_support::UseShippedContent();
    testing_support::FlatGround();
    CarController* cars = test.Make<CarController>("CarController");
    auto* cameraObject = platform::GameObject::Create("MainCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    cars->mainCamera = camera;
    auto* chase = cameraObject->AddComponent<VehicleCamera>();
    auto* orbit = cameraObject->AddComponent<CameraOrbit>();
    platform::Template* source = platform::Resources::LoadTemplate("templates/cars/Belaz.json");
    ASSERT_NE(source, nullptr);
    platform::GameObject* truck =
        platform::Instantiate(*source, {}, platform::Quaternion::identity());
    auto* body = truck->GetComponent<TrackControl>();
    ASSERT_TRUE(body && body->body);
    chase->SetTarget(truck->transform());
    chase->Init();
    orbit->target = truck->transform();
    orbit->Init(truck->transform());
    test.Simulate(1);
    body->RotateMainArm(TrackControl::BODY_ANGLE_MAX);

    auto seenWhole = [&] {
        // The body's far end, high in the air once tipped, and its hinge end.
        for (const platform::Vector3& corner :
             {platform::Vector3(-3.4f, 3.3f, 8.5f), platform::Vector3(3.4f, 3.3f, 8.5f),
              platform::Vector3(-3.4f, 0, -1.3f), platform::Vector3(3.4f, 0, -1.3f)}) {
            platform::Vector3 at = camera->WorldToViewportPoint(body->body->TransformPoint(corner));
            if (at.z <= 0 || at.x < 0 || at.x > 1 || at.y < 0 || at.y > 1) return false;
        }
        return true;
    };
    orbit->SetEnabled(false);
    test.Simulate(3);
    EXPECT_TRUE(seenWhole()) << "the chase view";

    // The work view frames the truck's tool point, as in work mode.
    chase->SetEnabled(false);
    orbit->SetEnabled(true);
    auto* tool = truck->GetComponentInChildren<WorkToolPoint>();
    ASSERT_NE(tool, nullptr);
    orbit->workTool = tool->transform();
    test.Simulate(3);
    EXPECT_TRUE(seenWhole()) << "the work view";
}

#include "cameras/CameraOrbit.h"
#include "cameras/WorkFraming.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "support/FlatGround.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kPi = 3.14159265f;

/// A machine at the origin facing +z: a body box 3 m wide, 3 m high and 4 m long, and a tool
/// point on a boom 6 m ahead, 1 m up. The orbit camera (60 degree lens) sits behind it, level.
struct WorkFixture {
    TestWorld test;
    platform::Transform* vehicle = nullptr;
    platform::Transform* tool = nullptr;
    platform::BoxCollider* body = nullptr;
    CameraOrbit* orbit = nullptr;

    WorkFixture() {
        platform::Input::Reset();
        platform::AxisRegistry::Joystick().Clear();
        vehicle = platform::GameObject::Create("Excavator")->transform();
        body = platform::GameObject::Create("Body", vehicle)->AddComponent<platform::BoxCollider>();
        body->transform()->SetPosition({0, 1.5f, 0});
        body->size = {3, 3, 4};
        tool = platform::GameObject::Create("ToolPoint", vehicle)->transform();
        tool->SetPosition({0, 1, 6});
        orbit = test.Make<CameraOrbit>("Main Camera");
        orbit->gameObject()->AddComponent<platform::Camera>()->fieldOfView = 60;
        orbit->target = vehicle;
        orbit->Init(vehicle);
        orbit->yMinLimit = -5;
        orbit->y = 0;
        orbit->distance = 12;
        orbit->isSetPositionNow = false; // no easing back to the start view in these runs
        orbit->workTool = tool;
    }
    ~WorkFixture() {
        platform::Input::Reset();
        platform::AxisRegistry::Joystick().Clear();
    }
    Vector3 Camera() const { return orbit->transform()->position(); }
    /// Degrees between the camera's line of sight and the line to the point.
    float OffAxis(Vector3 point) const {
        Vector3 to = (point - Camera()).normalized();
        float cosine = Vector3::Dot(to, orbit->transform()->forward());
        return std::acos(std::fmin(1.0f, cosine)) * 180 / kPi;
    }
    /// Whether the machine's body lies between the camera and the point.
    bool Hidden(Vector3 point) const {
        Vector3 from = Camera();
        Vector3 line = point - from;
        for (const platform::RaycastHit& hit :
             platform::Physics::RaycastAll(from, line.normalized(), line.magnitude()))
            if (hit.collider == body) return true;
        return false;
    }
};

} // namespace

// The view looks at the named tool point, follows it as the boom moves, and goes back to
// circling the vehicle once the tool is let go.
TEST(WorkFraming, TheViewFollowsTheToolPoint) {
    WorkFixture f;
    f.test.Step(180);
    EXPECT_LT((f.orbit->Pivot() - f.tool->position()).magnitude(), 0.05f);
    EXPECT_LT(f.OffAxis(f.tool->position()), 0.5f);

    f.tool->SetPosition({2, -1.5f, 7}); // the bucket swung aside and down into a pit
    f.test.Step(5);
    float partWay = (f.orbit->Pivot() - f.tool->position()).magnitude();
    EXPECT_GT(partWay, 0.2f) << "the framed point eases along, no jump";
    f.test.Step(180);
    EXPECT_LT((f.orbit->Pivot() - f.tool->position()).magnitude(), 0.05f);

    f.orbit->workTool.Reset();
    f.test.Step();
    EXPECT_LT((f.orbit->Pivot() - Vector3(0, f.orbit->heightKoef, 0)).magnitude(), 1e-3f);
}

// A goal within reach is kept in view with the tool, at any zoom and yaw the player picks; a
// far goal is left to the guide arrow, so the camera stays by the tool.
TEST(WorkFraming, TheGoalNearTheToolStaysInView) {
    struct Case {
        Vector3 goal;
        float yaw;
        float zoom;
        bool framed;
    };
    for (Case c : {Case{{9, 0, 8}, 0, 10, true}, Case{{-12, 0, 14}, 60, 10, true},
                   Case{{9, 0, 8}, -120, 30, true}, Case{{60, 0, 6}, 0, 10, false}}) {
        WorkFixture f;
        auto* goal = platform::GameObject::Create("SpoilZone")->transform();
        goal->SetPosition(c.goal);
        f.orbit->workGoal = goal;
        f.orbit->x = c.yaw;
        f.orbit->distance = c.zoom;
        f.test.Step(240);
        SCOPED_TRACE(testing::Message()
                     << "goal " << c.goal.x << "," << c.goal.z << " yaw " << c.yaw);
        EXPECT_NEAR(f.orbit->distance, std::fmax(c.zoom, f.orbit->minDist), 1e-3f)
            << "the player's zoom is kept";
        // Half the 60 degree lens, with the margin taken off.
        EXPECT_LT(f.OffAxis(f.tool->position()), 28.0f);
        if (c.framed)
            EXPECT_LT(f.OffAxis(goal->position()), 28.0f);
        else
            EXPECT_LT((f.orbit->Pivot() - f.tool->position()).magnitude(), 0.05f);
    }
}

// From straight behind and level, the body stands between the camera and the tool: the view
// rises until it looks over the body, and the camera is never inside it. Drag still turns it.
TEST(WorkFraming, TheViewLooksOverTheBodyNeverThroughIt) {
    WorkFixture f;
    f.test.Step(180);
    Vector3 tool = f.tool->position();
    EXPECT_FALSE(f.Hidden(tool));
    EXPECT_FALSE(f.body->bounds().Contains(f.Camera()));
    EXPECT_GT(f.orbit->transform()->eulerAngles().x, WorkFraming::MinPitch + 1)
        << "looks down over the body";
    EXPECT_NEAR(f.orbit->y, 0, 1e-3f) << "the player's pitch is kept for when the line clears";
    EXPECT_LT(f.OffAxis(tool), 0.5f);

    // Turned to the side, nothing is in the way: the work view's lowest pitch is shown.
    f.orbit->x = 90;
    f.test.Step();
    EXPECT_NEAR(f.orbit->transform()->eulerAngles().x, WorkFraming::MinPitch, 1e-3f);
    EXPECT_FALSE(f.Hidden(tool));

    // The rule itself, without the camera: a line through the body is blocked, and the
    // camera's spot inside the body counts even though a ray from there would not see it.
    EXPECT_TRUE(WorkFraming::Blocked(f.vehicle, tool, {0, 0, -1}, 12));
    EXPECT_TRUE(WorkFraming::Blocked(f.vehicle, {0, 1.5f, 8}, {0, 0, -1}, 8));
    EXPECT_FALSE(WorkFraming::Blocked(f.vehicle, tool, {1, 0, 0}, 12));
    EXPECT_FALSE(WorkFraming::Blocked(nullptr, tool, {0, 0, -1}, 12));
}

// With the tool on the floor of a pit, a low view would stand in the ground: the view rises
// until the camera is clear above the ground.
TEST(WorkFraming, TheCameraStaysAboveTheGround) {
    WorkFixture f;
    testing_support::FlatGround()->transform()->SetPosition({0, 0, 0});
    f.tool->SetPosition({0, -3, 6}); // the bucket deep in a pit (the ground has no hole here)
    f.orbit->x = 90;                 // the side, clear of the body
    f.test.Step(180);
    Vector3 at = f.Camera();
    EXPECT_GE(at.y, WorkFraming::GroundClearance - 1e-3f);
    EXPECT_GT(f.orbit->transform()->eulerAngles().x, WorkFraming::MinPitch);
    EXPECT_LT(f.OffAxis(f.tool->position()), 0.5f);
}

TEST(WorkFraming, PivotAndFitDistance) {
    Vector3 tool(0, 0, 0), near(10, 0, 0), far(WorkFraming::GoalReach + 1, 0, 0);
    EXPECT_LT((WorkFraming::Pivot(tool, nullptr) - tool).magnitude(), 1e-4f);
    EXPECT_LT((WorkFraming::Pivot(tool, &near) - Vector3(5, 0, 0)).magnitude(), 1e-4f);
    EXPECT_LT((WorkFraming::Pivot(tool, &far) - tool).magnitude(), 1e-4f);
    // Radius 5 + margin in a 60 degree lens: twice the radius.
    EXPECT_NEAR(WorkFraming::FitDistance(tool, &near, 60), 2 * (5 + WorkFraming::ViewMargin),
                1e-3f);
    EXPECT_NEAR(WorkFraming::FitDistance(tool, &far, 60), 2 * WorkFraming::ViewMargin, 1e-3f);
}

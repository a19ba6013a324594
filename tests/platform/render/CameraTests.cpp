#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(1920, 1080); }
};

} // namespace

TEST(CameraWorldToScreenPoint, PerspectiveKnownPoints) {
    TestWorld test;
    ScreenSize screen(800, 600);
    auto* camera = test.Make<Camera>("Camera");
    camera->fieldOfView = 90;
    // A camera at (0, 1, -10) looking along +z: the world's forward.
    camera->transform()->SetPosition({0, 1, -10});

    // With a 90 degree vertical view, at distance d the view is 2d high and 2d * 4/3 wide.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 1, 0}, {400, 300, 10}},          // straight ahead: the centre
        {{0, 11, 0}, {400, 600, 10}},         // top edge at d = 10
        {{0, -9, 0}, {400, 0, 10}},           // bottom edge
        {{40.0f / 3, 1, 0}, {800, 300, 10}},  // right edge (+x is right)
        {{-20.0f / 3, 6, 0}, {200, 450, 10}}, // a quarter in from the left, up a quarter
        {{0, 1, 10}, {400, 300, 20}},         // further away, still centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // Back from the screen point to the world point.
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST(CameraWorldToScreenPoint, TurnedPerspectiveCameraSeesWhatItFaces) {
    TestWorld test;
    ScreenSize screen(1000, 500);
    auto* camera = test.Make<Camera>("Camera");
    // Turned 90 degrees about up: it now looks along +x, and its right is -z.
    camera->transform()->SetEulerAngles({0, 90, 0});
    ExpectNear(camera->WorldToScreenPoint({5, 0, 0}), {500, 250, 5});
    Vector3 toTheRight = camera->WorldToScreenPoint({5, 0, -1});
    EXPECT_GT(toTheRight.x, 500) << "-z lies on the right of a camera facing +x";
    EXPECT_LT(camera->WorldToScreenPoint({-5, 0, 0}).z, 0) << "points behind have negative z";
}

TEST(CameraWorldToScreenPoint, OrthographicKnownPoints) {
    TestWorld test;
    ScreenSize screen(1920, 1080);
    auto* camera = test.Make<Camera>("Camera");
    camera->orthographic = true;
    camera->orthographicSize = 5; // 10 units high, 10 * 16/9 wide
    // Looking straight down from 20 units up: screen up is world +z.
    camera->transform()->SetPosition({2, 20, 3});
    camera->transform()->SetEulerAngles({90, 0, 0});

    float halfWidth = 5 * 1920.0f / 1080.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{2, 0, 3}, {960, 540, 20}},
        {{2, 0, 8}, {960, 1080, 20}},
        {{2 + halfWidth, 10, -2}, {1920, 0, 10}}, // distance does not change the position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 2e-3f);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 2e-3f);
    }
    Ray ray = camera->ScreenPointToRay({960, 1080, 0});
    ExpectNear(ray.direction, {0, -1, 0});
    ExpectNear(ray.origin, {2, 20 - camera->nearClipPlane, 8});
}

TEST(CameraScreenPointToRay, PerspectiveRayPassesThroughTheScreenPoint) {
    TestWorld test;
    ScreenSize screen(800, 600);
    auto* camera = test.Make<Camera>("Camera");
    camera->transform()->SetPosition({1, 2, 3});
    camera->transform()->SetEulerAngles({20, 30, 0});
    Vector3 target(4, 0, 12);
    Vector3 screenPoint = camera->WorldToScreenPoint(target);
    Ray ray = camera->ScreenPointToRay(screenPoint);
    // The ray from the near plane through that pixel reaches the target.
    Vector3 along = ray.GetPoint(Vector3::Distance(ray.origin, target));
    ExpectNear(along, target, 1e-2f);
}

TEST(CameraTargetTexture, ScreenMathUsesTheTextureSize) {
    TestWorld test;
    auto* camera = test.Make<Camera>("Camera");
    RenderTexture texture(256, 128);
    camera->targetTexture = &texture;
    EXPECT_EQ(camera->pixelWidth(), 256);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {128, 64, 10});
}

TEST(CameraMain, TaggedCameraWinsAndDisabledCamerasDoNotCount) {
    TestWorld test;
    auto* first = test.Make<Camera>("First");
    auto* tagged = test.Make<Camera>("Tagged");
    tagged->gameObject()->tag = "MainCamera";
    tagged->depth = -1;
    EXPECT_EQ(Camera::main(), tagged);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front(), tagged) << "drawn first: lower depth";
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

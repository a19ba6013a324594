#include "cameras/CameraOrbit.h"
#include "cameras/VehicleClearance.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"
#include "vehicles/physics/VehicleCamera.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A vehicle at the origin facing +z, and a box (its raised body, or a piece of scenery)
/// placed behind it where the camera would stand.
struct BodyFixture {
    TestWorld test;
    platform::Transform* vehicle = nullptr;

    BodyFixture(bool ownBody, Vector3 centre, Vector3 size) {
        platform::Input::Reset();
        platform::AxisRegistry::Joystick().Clear();
        vehicle = platform::GameObject::Create("Truck")->transform();
        auto* box = platform::GameObject::Create("Body", ownBody ? vehicle : nullptr)
                        ->AddComponent<platform::BoxCollider>();
        box->transform()->SetPosition(centre);
        box->size = size;
    }
};

} // namespace

// The orbit view from straight behind: the pivot is 2 m above the vehicle, the camera 10 m
// back. A body reaching 18 m back pushes it out past the body's end; the same box as
// scenery does not.
TEST(VehicleClearance, OrbitViewStaysOutsideItsOwnVehicle) {
    struct Case {
        bool ownBody;
        float cameraZ;
    };
    for (Case c : {Case{true, -18 - VehicleClearance::Margin}, Case{false, -10}}) {
        BodyFixture f(c.ownBody, {0, 2, -8}, {4, 6, 20});
        auto* orbit = f.test.Make<CameraOrbit>("Main Camera");
        orbit->target = f.vehicle;
        orbit->Init(f.vehicle);
        f.test.Step(2);
        Vector3 at = orbit->transform()->position();
        EXPECT_NEAR(at.z, c.cameraZ, 0.02f) << (c.ownBody ? "own body" : "scenery");
        EXPECT_NEAR(at.x, 0, 1e-3f);
        EXPECT_NEAR(at.y, 2, 1e-3f);
        EXPECT_NEAR(orbit->distance, 10, 1e-3f) << "the chosen zoom is kept for later";
    }
}

// The chase view 8 m behind and 3 m up, looking 1 m above the vehicle: a tipped body round
// that spot moves it back along its line of sight until it is clear, still looking at the
// vehicle.
TEST(VehicleClearance, ChaseViewStaysOutsideItsOwnVehicle) {
    BodyFixture f(true, {0, 2, -6}, {4, 4, 8});
    auto* chase = f.test.Make<VehicleCamera>("Main Camera");
    chase->SetTarget(f.vehicle);
    chase->Init();
    f.test.Step(2);
    Vector3 look(0, 1, 0);
    Vector3 away = chase->transform()->position() - look;
    // Along the line towards (0, 3, -8) the body ends at z = -10, 10.31 m out.
    EXPECT_NEAR(away.magnitude(), 10.308f + VehicleClearance::Margin, 0.03f);
    EXPECT_NEAR(away.normalized().y, 2 / std::sqrt(68.0f), 1e-3f);
    EXPECT_LT(chase->transform()->position().z, -10.0f);
    EXPECT_NEAR((chase->transform()->forward() + away.normalized()).magnitude(), 0, 1e-3f);
}

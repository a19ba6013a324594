/*
 * Checks how a tracking request becomes a route over linked points, how reports from those points
 * change it, and how the arrow follows it. The Tracking fixture prepares the camera, the vehicle
 * and the arrow template; a test lays its road, calls Begin() and then requests tracking. A report
 * runs from a point's trigger handler through its onPlayerReached callback to the controller,
 * which shortens, replaces or ends currentPath and re-aims the arrow. The road comes before
 * Begin() because a nearest-point request uses the points known beforehand.
 */
#include "navigation/NavigationArrow.h"
#include "navigation/NavigationController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Construction;
using platform::LogLevel;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

/// A stand-in collider of the player's vehicle: points only read its object and name.
class TrackingProbe : public platform::Collider {
    GW_OBJECT(TrackingProbe, platform::Collider)
public:
    // Empty bounds are enough, since DriveThrough() calls the trigger handlers directly and needs
    // no overlap.
    platform::Bounds ComputeWorldBounds() const override { return {}; }
};
GW_REFLECT(TrackingProbe) {}

/// A road network, a main camera, the arrow template, the controller and a player vehicle.
struct Tracking {
    TestWorld test;
    // In order of creation: after Road(), index 0 is A and index 4 is E, and side points follow
    // from index 5.
    std::vector<NavPoint*> points;
    platform::Camera* camera = nullptr;
    platform::GameObject* holder = nullptr; ///< the controller's object, parent of the road
    NavigationController* controller = nullptr;
    TrackingProbe* vehicle = nullptr;

    // Leaves the controller out on purpose: it is added in Begin(), after the test has built its
    // road under the holder.
    Tracking() {
        test.WriteContent("templates/arrow.json", R"({ "name": "Arrow",
            "transform": { "position": [0, -1, 4] },
            "components": [ { "type": "NavigationArrow" } ] })");
        auto* cameraObject = platform::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<platform::Camera>();
        holder = platform::GameObject::Create("Navigation");
        auto* car = platform::GameObject::Create("Car");
        car->tag = "Player";
        vehicle = car->AddComponent<TrackingProbe>();
    }
    /// Creates the controller over the road built so far and runs its first frame.
    void Begin() {
        controller = holder->AddComponent<NavigationController>();
        controller->arrowTemplate = platform::Resources::LoadTemplate("templates/arrow.json");
        test.Step();
    }
    /// A point of the scene's road network, under the controller as in the game scene.
    NavPoint* Add(const std::string& name, float x, float z) {
        auto* object = platform::GameObject::Create(name, holder->transform());
        object->transform()->SetPosition({x, 0, z});
        points.push_back(object->AddComponent<NavPoint>());
        return points.back();
    }
    // A link leads one way, so a two-way road needs an entry on both points.
    static void Both(NavPoint* a, NavPoint* b) {
        a->navLinks.emplace_back(b);
        b->navLinks.emplace_back(a);
    }
    /// A straight two-way road A(0) - B(10) - C(20) - D(30) - E(40) along x.
    void Road() {
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i) {
            Add(names[i], 10.0f * i, 0);
            if (i > 0) Both(points[i - 1], points[i]);
        }
    }
    platform::Transform* Marker(float x, float z) {
        auto* object = platform::GameObject::Create("Marker");
        object->transform()->SetPosition({x, 0, z});
        return object->transform();
    }
    /// The vehicle drives into a point and out again.
    void DriveThrough(NavPoint* point) {
        // The exit matters as much as the entry: a point reports once per entry, and without
        // leaving, a second drive through the same point would go unreported.
        point->OnTriggerEnter(*vehicle);
        point->OnTriggerExit(*vehicle);
    }
    // Gives an empty list both for no route and for a route without points; a test that must tell
    // them apart checks currentPath itself.
    std::vector<std::string> Route() const {
        std::vector<std::string> names;
        if (controller->currentPath)
            for (const auto& point : *controller->currentPath)
                names.push_back(point->GetName());
        return names;
    }
    // An empty string stands for a missing arrow as well as for an arrow without a target.
    std::string ArrowTarget() const {
        NavigationArrow* arrow = controller->Arrow();
        return arrow && arrow->currentTarget ? arrow->currentTarget->GetName() : "";
    }
};

using Names = std::vector<std::string>;

} // namespace

// The markers lie about 1.4 and 2 from A, and B is more than 9 from either, so both ends of the
// request resolve to A. A search from a point to itself yields no route.
TEST(NavigationController, VehicleAndZoneNearestToOnePointGiveNoTrackingAndEndingStillWorks) {
    Tracking t;
    t.Road();
    t.Begin();
    t.controller->StartTrackingFree(t.Marker(1, 1), t.Marker(-2, 0));
    EXPECT_FALSE(t.controller->currentPath.has_value());
    EXPECT_TRUE(t.test.Logged(LogLevel::Error,
                              "Navigation tracking not avaliable! Read debug logs for more info."));
    EXPECT_FALSE(t.controller->arrow);
    for (NavPoint* point : t.points)
        EXPECT_FALSE(point->onPlayerReached) << point->GetName();
    // Ending must also work when the request failed and there is neither a route nor an arrow to
    // take down.
    t.controller->EndTracking();
    t.DriveThrough(t.points[1]); // nothing listens, nothing breaks
    t.test.Step();
    EXPECT_FALSE(t.controller->arrow);
}

TEST(NavigationController, FreshRouteStartsAtThePointNearestTheVehicleUnderTheCamera) {
    Tracking t;
    t.Road();
    t.Begin();
    // The first marker is about 2.2 from B and 9.2 from A; the second is about 1.4 from E. The
    // route therefore runs from B to E and leaves A out.
    t.controller->StartTrackingFree(t.Marker(9, 2), t.Marker(41, -1));
    EXPECT_EQ(t.Route(), (Names{"B", "C", "D", "E"}));
    ASSERT_TRUE(t.controller->arrow);
    EXPECT_EQ(t.controller->arrow->transform()->parent(), t.camera->transform());
    // Measured relative to the camera, the arrow must keep the position written in the template,
    // (0, -1, 4).
    Vector3 local = t.controller->arrow->transform()->localPosition();
    EXPECT_NEAR(local.z, 4, 1e-5);
    EXPECT_NEAR(local.y, -1, 1e-5);
    EXPECT_EQ(t.ArrowTarget(), "B");
    // Every point of the scene reports, not only those on the route.
    for (NavPoint* point : t.points)
        EXPECT_TRUE(point->onPlayerReached) << point->GetName();

    // A second request reuses the arrow.
    platform::GameObject* first = t.controller->arrow.get();
    // Requested without EndTracking() in between: the new route replaces the old one while the
    // arrow object stays and is re-aimed.
    t.controller->StartTracking({t.points[0], t.points[2]});
    EXPECT_EQ(t.Route(), (Names{"A", "B", "C"}));
    EXPECT_EQ(t.controller->arrow.get(), first);
    EXPECT_EQ(t.ArrowTarget(), "A");
}

TEST(NavigationController, LegsJoinWithoutRepeatingTheirMeetingPoint) {
    Tracking t;
    t.Road();
    t.Begin();
    // The legs are A-B-C and C-B. C ends the first and starts the second, so it is kept once; B
    // stays twice because the route really passes it twice.
    t.controller->StartTracking({t.points[0], t.points[2], t.points[1]});
    EXPECT_EQ(t.Route(), (Names{"A", "B", "C", "B"}));
    // One failing leg fails the whole request.
    t.controller->EndTracking();
    // The first leg, A to C, can be found, but the second goes from C to C and has no route. The
    // good leg must not be kept as a partial route.
    t.controller->StartTracking({t.points[0], t.points[2], t.points[2]});
    EXPECT_FALSE(t.controller->currentPath.has_value());
    EXPECT_FALSE(t.controller->arrow);
}

TEST(NavigationController, SkippedPointsAreDroppedAndTheArrowAimsAtTheNext) {
    Tracking t;
    t.Road();
    t.Begin();
    t.controller->StartTracking({t.points[0], t.points[4]});
    // C is looked up in the remaining route and everything up to and including it goes, so A and B
    // disappear along with C.
    t.DriveThrough(t.points[2]); // the third point, without passing the second
    EXPECT_EQ(t.Route(), (Names{"D", "E"}));
    EXPECT_EQ(t.ArrowTarget(), "D");
}

TEST(NavigationController, LeavingTheRouteReroutesFromTheReachedPoint) {
    Tracking t;
    t.Road();
    // A side road B - F - G - D, longer than the main road.
    NavPoint* f = t.Add("F", 10, 20);
    NavPoint* g = t.Add("G", 30, 25);
    // The side road measures 20 + 20.6 + 25, about 65.6 from B to D, against 20 along the main
    // road, so the first route ignores it.
    Tracking::Both(t.points[1], f);
    Tracking::Both(f, g);
    Tracking::Both(g, t.points[3]);
    NavPoint* island = t.Add("Island", 100, 100); // reports, but leads nowhere
    t.Begin();
    t.controller->StartTracking({t.points[0], t.points[4]});
    EXPECT_EQ(t.Route(), (Names{"A", "B", "C", "D", "E"}));
    // G is not on the route, so a new one is searched from G to the old destination E. The search
    // gives G-D-E, and G is dropped as already reached.
    t.DriveThrough(g);
    EXPECT_EQ(t.Route(), (Names{"D", "E"}));
    EXPECT_EQ(t.ArrowTarget(), "D");
    // From F the way back over B costs 20 + 30 = 50, while the way over G costs about 20.6 + 25 +
    // 10 = 55.6, so the new route turns back to B.
    t.DriveThrough(f);
    EXPECT_EQ(t.Route(), (Names{"B", "C", "D", "E"}));
    EXPECT_EQ(t.ArrowTarget(), "B");
    // No way on from here: the route stays as it was.
    t.DriveThrough(island);
    EXPECT_EQ(t.Route(), (Names{"B", "C", "D", "E"}));
}

TEST(NavigationController, ReachingTheDestinationEndsTracking) {
    Tracking t;
    t.Road();
    t.Begin();
    t.controller->StartTracking({t.points[0], t.points[2]});
    // Going straight to the last point is enough; A and B need not have been reported first.
    t.DriveThrough(t.points[2]);
    EXPECT_TRUE(t.test.Logged(LogLevel::Info, "Reached to destination point! End tracking."));
    EXPECT_TRUE(t.Route().empty());
    EXPECT_FALSE(t.controller->arrow);
    for (NavPoint* point : t.points)
        EXPECT_FALSE(point->onPlayerReached) << point->GetName();
    t.test.Step();
    // The controller's own reference was checked above; this searches the world for an arrow
    // object that outlived the tracking.
    EXPECT_TRUE(platform::FindObjectsOfType<NavigationArrow>().empty());
}

TEST(NavigationController, FewerThanTwoPointsTrackAnEmptyRouteWithAnIdleArrow) {
    Tracking t;
    t.Road();
    t.Begin();
    // One point makes no leg, so nothing can fail: the route is present but empty, unlike the
    // missing route after a failed leg.
    t.controller->StartTracking({t.points[1]});
    ASSERT_TRUE(t.controller->currentPath.has_value());
    EXPECT_TRUE(t.Route().empty());
    ASSERT_TRUE(t.controller->arrow);
    EXPECT_EQ(t.ArrowTarget(), "");
    EXPECT_TRUE(t.points[3]->onPlayerReached);
    t.DriveThrough(t.points[3]); // an empty route ignores reports
    EXPECT_TRUE(t.controller->arrow);
}

TEST(NavigationController, NearestPointComesFromThePointsKnownBeforeTheRequest) {
    TestWorld test;
    // Points under the controller's object are known from its creation; a point elsewhere
    // only after a request.
    auto* holder = platform::GameObject::Create("Navigation");
    NavPoint* a =
        platform::GameObject::Create("Under", holder->transform())->AddComponent<NavPoint>();
    auto* outsideObject = platform::GameObject::Create("Outside");
    outsideObject->transform()->SetPosition({5, 0, 0});
    NavPoint* outside = outsideObject->AddComponent<NavPoint>();
    auto* controller = holder->AddComponent<NavigationController>();
    auto marker = [](float x) {
        auto* object = platform::GameObject::Create("Marker");
        object->transform()->SetPosition({x, 0, 0});
        return object->transform();
    };
    // Outside lies exactly at the marker, so getting Under instead shows that Outside is not yet
    // known.
    EXPECT_EQ(controller->GetNearPoint(marker(5)), a);
    // An empty request has no legs to search; it is made here for its side effect of collecting
    // the scene's points again.
    controller->StartTracking({});
    EXPECT_EQ(controller->GetNearPoint(marker(5)), outside);
    EXPECT_EQ(controller->GetNearPoint(nullptr), nullptr);
}

// The arrow turns 8 degrees a frame: 8 after the first frame with a target, 88 after eleven, and
// the twelfth covers the last 2 without overshooting 90.
TEST(NavigationArrow, LevelsTurnsAtALimitedRateAndRaisesItsNose) {
    TestWorld test(0.1f);
    auto* target = platform::GameObject::Create("Target");
    target->transform()->SetPosition({10, 5, 0}); // to the right and above
    auto* arrow = test.Make<NavigationArrow>("Arrow");
    // Start rolled and facing +z.
    arrow->transform()->SetRotation(platform::Quaternion::AngleAxis(30, Vector3::forward()));
    test.Step(); // no target: nothing moves
    EXPECT_NEAR(arrow->transform()->up().y, std::cos(30 * 3.14159265f / 180), 1e-4);

    arrow->UpdateTarget(target->transform());
    test.Step();
    // Measured from +z towards +x, so the start is 0 and the target lies at 90 degrees.
    auto heading = [&] {
        Vector3 f = arrow->transform()->forward();
        return std::atan2(f.x, f.z) * 180 / 3.14159265f;
    };
    auto pitchUp = [&] { return std::asin(arrow->transform()->forward().y) * 180 / 3.14159265f; };
    EXPECT_NEAR(heading(), 8, 0.05) << "80 degrees per second, one frame of 0.1 s";
    // The target stands about 26.6 degrees above the arrow, so a pitch of 10 is a fixed tilt and
    // not an aim at the target's height.
    EXPECT_NEAR(pitchUp(), 10, 0.05);
    test.Step(10);
    EXPECT_NEAR(heading(), 88, 0.1);
    EXPECT_NEAR(pitchUp(), 10, 0.05) << "the tilt does not accumulate";
    test.Step(5);
    EXPECT_NEAR(heading(), 90, 0.05);
    EXPECT_NEAR(arrow->transform()->right().y, 0, 1e-4) << "levelled: no roll";
}

TEST(NavigationController, PointsOutlivingTheControllerNoLongerCallIt) {
    Tracking t;
    t.Road();
    t.Begin();
    t.controller->StartTracking({t.points[0], t.points[4]});
    // This removes the component alone; the holder and the points below it live on. Their
    // callbacks must be gone by now, or the drive below would call into a destroyed controller.
    platform::DestroyImmediate(t.controller);
    for (NavPoint* point : t.points)
        EXPECT_FALSE(point->onPlayerReached) << point->GetName();
    t.DriveThrough(t.points[2]);
    t.test.Step();
}

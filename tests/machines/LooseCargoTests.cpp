#include "materials/Content.h"
#include "materials/ContentLoseChecker.h"
#include "materials/IContentLose.h"
#include "materials/VisualContentStorage.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

struct LossCounter : IContentLose {
    int losses = 0;
    void OnContentLose() override { ++losses; }
};

/// The shipped flatbed on flat ground carrying a load as a mission loads it: the load rides
/// as free bodies on the bed, and its guard reports every piece that leaves its place.
struct Flatbed {
    TestWorld test;
    GameObject* truck = nullptr;
    platform::Rigidbody* body = nullptr;
    LossCounter counter;

    explicit Flatbed(ContentType load, int count) {
        platform::AudioDevice::SetSilent(true);
        AxisRegistry::Virtual().Clear();
        testing_support::UseShippedContent();
        testing_support::FlatGround();
        truck =
            platform::Instantiate(*platform::Resources::LoadTemplate("templates/cars/Kamaz.json"),
                                  Vector3(0, 0.05f, 0), platform::Quaternion::identity());
        body = truck->GetComponent<platform::Rigidbody>();
        VisualContentStorage* storage = truck->GetComponent<Car>()->ContentStorage();
        storage->Init(load, count);
        storage->CurrentContent()->transform()->SetParent(nullptr, true);
        truck->GetComponentInChildren<ContentLoseChecker>()->AddListener(&counter);
        test.Simulate(2); // settle on the springs, the load on the bed
    }
    ~Flatbed() { AxisRegistry::Virtual().Clear(); }

    float Kmh() const { return body->velocity().magnitude() * 3.6f; }
    /// Holds the brake and the wheel for `seconds`; the throttle (if any) holds `cap` km/h.
    void Hold(float throttle, float brake, float steer, float cap, float seconds) {
        auto& axes = AxisRegistry::Virtual();
        axes.SetAxis("Brake", brake);
        axes.SetAxis("Steering", steer);
        for (float t = 0; t < seconds; t += 0.1f) {
            axes.SetAxis("Throttle", Kmh() < cap ? throttle : 0);
            test.Simulate(0.1f);
        }
    }
    /// Pulls away with a steady half throttle up to `kmh`.
    void HoldUntil(float kmh) {
        auto& axes = AxisRegistry::Virtual();
        axes.SetAxis("Throttle", 0.5f);
        for (float t = 0; t < 20 && Kmh() < kmh; t += 0.1f)
            test.Simulate(0.1f);
        axes.SetAxis("Throttle", 0);
    }
};

} // namespace

// Loose cargo stays on the bed under gentle driving and leaves its place when the driver
// brakes hard or takes a bend too fast; every piece that leaves is reported once.
TEST(LooseCargo, HardBrakeOrFastBendLosesTheLoadGentleDrivingKeepsIt) {
    struct Case {
        const char* what;
        ContentType load;
        int count;
        float speed; // km/h reached first
        float brake, steer;
        bool lost;
    };
    for (Case c : {Case{"gentle brake", ContentType::BridgeBeam, 2, 40, 0.25f, 0, false},
                   Case{"gentle bend", ContentType::BridgeBeam, 2, 20, 0, 0.6f, false},
                   Case{"gentle brake, rails", ContentType::Rails, 4, 40, 0.25f, 0, false},
                   Case{"hard brake", ContentType::BridgeBeam, 2, 50, 1, 0, true},
                   Case{"hard brake, tubes", ContentType::Tube, 3, 50, 1, 0, true},
                   Case{"fast bend", ContentType::BridgeBeam, 2, 50, 0, 1, true}}) {
        SCOPED_TRACE(c.what);
        Flatbed truck(c.load, c.count);
        ASSERT_EQ(truck.counter.losses, 0) << "the load settles on the bed";
        truck.HoldUntil(c.speed);
        ASSERT_GE(truck.Kmh(), c.speed - 3);
        EXPECT_EQ(truck.counter.losses, 0) << "pulling away keeps the load";
        truck.Hold(c.brake > 0 ? 0 : 0.5f, c.brake, c.steer, c.speed, 6);
        if (c.lost) {
            EXPECT_GE(truck.counter.losses, 1);
            EXPECT_LE(truck.counter.losses, c.count);
        } else {
            EXPECT_EQ(truck.counter.losses, 0);
        }
    }
}

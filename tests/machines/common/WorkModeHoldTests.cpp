#include "machines/common/WorkModeHold.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "vehicles/Car.h"

#include <gtest/gtest.h>

using namespace Construction;
using testing_support::TestWorld;

// A working machine's body is held (kinematic) exactly at work, also when the vehicle was put
// to work before the machine registered its hold: a mission that starts at work sets the mode
// while spawning, before the machine's own start, and the machine used to roll away.
TEST(WorkModeHold, HoldsTheBodyInWorkModeWhicheverComesFirst) {
    struct Case {
        const char* name;
        bool modeBeforeRegister;
    } cases[] = {{"mode set first", true}, {"hold registered first", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld test;
        auto* object = platform::GameObject::Create("Crane");
        auto* body = object->AddComponent<platform::Rigidbody>();
        auto* car = object->AddComponent<Car>();
        if (c.modeBeforeRegister) car->ChangeDriveMode(DrivingMode::WorkMode);
        ASSERT_TRUE(WorkModeHold::Register(*car));
        if (!c.modeBeforeRegister) car->ChangeDriveMode(DrivingMode::WorkMode);
        EXPECT_TRUE(body->isKinematic);
        car->ChangeDriveMode(DrivingMode::DriveMode);
        EXPECT_FALSE(body->isKinematic);
    }
    // A vehicle never given a mode is left as it is.
    TestWorld test;
    auto* object = platform::GameObject::Create("Truck");
    auto* body = object->AddComponent<platform::Rigidbody>();
    ASSERT_TRUE(WorkModeHold::Register(*object->AddComponent<Car>()));
    EXPECT_FALSE(body->isKinematic);
}

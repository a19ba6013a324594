/*
 * Checks Manipulator's static helpers without building a machine: a lever value becomes a state, a
 * state with a rate and a frame time becomes a signed step, and two transforms set a cable's line.
 * The first two are pure calls; the cable test creates objects, so it alone sets up a TestWorld.
 */
#include "machines/common/Manipulator.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::Vector3;
using testing_support::TestWorld;

// Both limits belong to rest: 0.4 and 0.6 give Zero, while 0.399 already gives Down and 0.601 Up.
TEST(Manipulator, LeverValuesMapToStatesWithTheBoundariesAtRest) {
    const struct {
        float value;
        ManipulatorState state;
    } cases[] = {{0.0f, ManipulatorState::Down}, {0.399f, ManipulatorState::Down},
                 {0.4f, ManipulatorState::Zero}, {0.5f, ManipulatorState::Zero},
                 {0.6f, ManipulatorState::Zero}, {0.601f, ManipulatorState::Up},
                 {1.0f, ManipulatorState::Up}};
    for (const auto& c : cases)
        EXPECT_EQ(Manipulator::StateFor(c.value), c.state) << c.value;
}

TEST(Manipulator, StepsFollowTheStateAndTheFrameTime) {
    // 20 per second over a 0.02 s frame is 0.4; the state supplies only the sign, or zero.
    EXPECT_FLOAT_EQ(Manipulator::Step(ManipulatorState::Up, 20, 0.02f), 0.4f);
    EXPECT_FLOAT_EQ(Manipulator::Step(ManipulatorState::Down, 20, 0.02f), -0.4f);
    EXPECT_FLOAT_EQ(Manipulator::Step(ManipulatorState::Zero, 20, 0.02f), 0.0f);
}

TEST(Manipulator, ACableIsOneStraightLineFromTheTopToTheHangingPart) {
    TestWorld world;
    auto* line = world.Make<platform::LineRenderer>("Cable");
    // Starts with five points so that the count of two below can only come from UpdateCable.
    line->SetPositionCount(5);
    auto* top = platform::GameObject::Create("Top")->transform();
    auto* hook = platform::GameObject::Create("Hook")->transform();
    top->SetPosition(Vector3(1, 30, 2));
    hook->SetPosition(Vector3(1, 4, 2));
    Manipulator::UpdateCable(line, *top, *hook);
    std::vector<Vector3> points;
    line->WorldPoints(points);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(points[0].y, 30);
    EXPECT_FLOAT_EQ(points[1].y, 4);
    Manipulator::UpdateCable(nullptr, *top, *hook); // a missing renderer is skipped
}

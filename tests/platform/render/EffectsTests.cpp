/*
 * Checks particle systems through their play, stop and die-out cycle, then the points a line
 * renderer hands out and the comparison of two materials. The particle tests run on frames of 0.1
 * s, so their step counts translate directly into emission times and particle ages.
 */
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {
// The object is inactive while the component is added and set up, so the system never runs with
// its default rate or lifetime. Activating it comes last for that reason.
ParticleSystem* MakeEmitter(const std::string& name, Transform* parent = nullptr) {
    auto* object = GameObject::Create(name, parent);
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->emissionRate = 50;
    system->startLifetime = 0.5f;
    object->SetActive(true);
    return system;
}
} // namespace

TEST(ParticleSystem, PlaysOnAwakeEmitsAtItsRateAndParticlesDie) {
    TestWorld test(0.1f);
    ParticleSystem* system = MakeEmitter("Dust");
    test.Step(); // Start plays it; this frame's emission follows
    EXPECT_TRUE(system->isPlaying());
    test.Step(3);
    // 50 per second for 0.4 s minus those older than 0.5 s: about 20 alive.
    EXPECT_NEAR(system->particleCount(), 20, 6);
    system->Stop(false);
    EXPECT_FALSE(system->isPlaying()) << "stopped at once";
    test.Step(2);
    EXPECT_GT(system->particleCount(), 0) << "particles already out live on";
    // Seven steps, or 0.7 s, have now passed since Stop, longer than the 0.5 s lifetime, so even
    // the newest particle is gone.
    test.Step(5);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST(ParticleSystem, StopAndPlayReachChildrenUnlessTold) {
    TestWorld test(0.1f);
    ParticleSystem* parent = MakeEmitter("Exhaust");
    ParticleSystem* child = MakeEmitter("Sparks", parent->transform());
    test.Step();
    ASSERT_TRUE(child->isPlaying());
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying()) << "without children only the parent stops";
    // The parent is already stopped here, yet the call must still reach the child.
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    parent->Play();
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST(ParticleSystem, ACycleThatIsNotLoopedEndsWhenItsLastParticleDies) {
    TestWorld test(0.1f);
    ParticleSystem* system = MakeEmitter("Puff");
    system->loop = false;
    system->duration = 0.3f;
    // Emission ends at 0.3 s and this is 0.4 s, so the last particles still have time left. They
    // are gone by about 0.8 s, before the ten steps are up.
    test.Step(4); // the cycle is over, particles still out
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->isPlaying()) << "playing until the last particle is gone";
    test.Step(6);
    EXPECT_FALSE(system->isPlaying());
}

TEST(ParticleSystem, PlayOnAwakeOffWaitsForPlay) {
    TestWorld test(0.1f);
    // MakeEmitter would not do here, because it activates the object before playOnAwake could be
    // cleared.
    auto* object = GameObject::Create("Idle");
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    system->playOnAwake = false;
    object->SetActive(true);
    test.Step(3);
    EXPECT_FALSE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 0);
}

TEST(LineRenderer, LocalPointsFollowTheObjectAndLoopCloses) {
    TestWorld test;
    auto* line = test.Make<LineRenderer>("Rope");
    line->transform()->SetPosition({10, 0, 0});
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::vector<Vector3> world;
    line->WorldPoints(world);
    EXPECT_EQ(world[1], Vector3(1, 0, 0)) << "world-space points stay where they are";
    line->useWorldSpace = false;
    line->loop = true;
    // The vector still holds three points from the first call. A size of 4 afterwards shows that
    // WorldPoints replaces the contents, and that looping adds the first point again at the end.
    line->WorldPoints(world);
    ASSERT_EQ(world.size(), 4u);
    EXPECT_EQ(world[1], Vector3(11, 0, 0));
    EXPECT_EQ(world[3], world[0]);
    line->SetPosition(7, {0, 0, 0}); // out of range: ignored
    EXPECT_EQ(line->positionCount(), 3);
}

TEST(Material, SameLookDecidesWhatSharesABatch) {
    Material a, b;
    a.color = b.color = Color(0.9f, 0.7f, 0.1f, 1);
    EXPECT_TRUE(a.SameLook(b));
    b.mainTextureOffset = Vector2(0.5f, 0);
    EXPECT_FALSE(a.SameLook(b)) << "a scrolled texture is a different look";
    // Copying a back clears the offset difference, so transparency alone decides the next check.
    b = a;
    b.transparent = true;
    EXPECT_FALSE(a.SameLook(b));
}

/*
 * Tests two zone components in small scenes built from boxes. CheckDeformZone looks each frame
 * whether a listed piece still touches its volume, and once none does it sets its flag, tells its
 * listeners and stops checking. gDestroyObj waits for a physical hit by a body that carries a
 * Destroyer, then hides itself, plays a copy of its effect, shows the rubble and runs its
 * callback. The scenes create the objects; each test then sets markers, listeners or callbacks
 * before it steps the world, since the reaction happens during those steps.
 */
#include "ZoneTestSupport.h"
#include "platform/core/Log.h"
#include "zones/CheckDeformZone.h"
#include "zones/Destroyer.h"
#include "zones/gDestroyObj.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::TestWorld;

namespace {

// Counts the reports and can run a test's own code in the middle of one, which lets a test change
// the listener list while the zone is using it.
struct DeformCounter : IDeformListener {
    int told = 0;
    std::function<void()> during;
    void OnDeformed() override {
        ++told;
        if (during) during();
    }
};

/// A zone box of 2 m at the origin (x from -1 to 1).
struct DeformScene {
    // Declared first because members are initialised in order and the zone below is created in
    // this world.
    TestWorld test;
    CheckDeformZone* zone =
        Box("Zone", {0, 0, 0}, {2, 2, 2}, true)->gameObject()->AddComponent<CheckDeformZone>();
    DeformCounter listener;
    DeformScene() { zone->AddPlaceListener(&listener); }

    // Adds a piece that reaches 1 m to either side of x and lists it with the zone. Without a
    // collider it has no box to compare with the volume, so it cannot hold the zone back.
    Deformable* Piece(const std::string& name, float x, bool withCollider = true) {
        GameObject* object =
            withCollider ? Box(name, {x, 0, 0}, {2, 2, 2})->gameObject() : GameObject::Create(name);
        auto* piece = object->AddComponent<Deformable>();
        zone->deformItems.emplace_back(piece);
        return piece;
    }
};

} // namespace

// Nothing in the volume: the zone reports on its first checking frame, and only once.
TEST(CheckDeformZone, ReportsAtOnceWhenNoItemCanBeInTheVolume) {
    struct Case {
        const char* name;
        bool withPiece;
    };
    for (Case c : {Case{"no items", false}, Case{"item without collider", true}}) {
        SCOPED_TRACE(c.name);
        DeformScene s;
        if (c.withPiece) s.Piece("Ground", 0, false);
        s.test.Step();
        EXPECT_TRUE(s.zone->deformed);
        EXPECT_EQ(s.listener.told, 1);
        EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "All deformed!"));
        EXPECT_FALSE(TestWorld::Logged(LogLevel::Info, "Not deformed!"));
        // The further frames would raise the count to 4 if the zone reported on every clear frame.
        s.test.Step(3);
        EXPECT_EQ(s.listener.told, 1);
    }
}

TEST(CheckDeformZone, ATouchingBoxKeepsItCheckingUntilItMovesAway) {
    DeformScene s;
    // Spans x from 9 to 11, well clear, so only the other piece can keep the zone waiting.
    s.Piece("Far", 10);
    Deformable* touching = s.Piece("Touching", 2); // x from 1 to 3: touches the zone's face
    s.test.Step(3);
    EXPECT_FALSE(s.zone->deformed);
    EXPECT_EQ(s.listener.told, 0);
    // Two pieces and three frames give three lines, so the line belongs to the check as a whole
    // and not to each piece.
    EXPECT_EQ(Log::CountCaptured(LogLevel::Info), 3) << "one line a frame";
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Not deformed!"));

    // Its near face moves to x = 1.01, just past the zone's face at 1; at exactly 1 it still
    // counted as inside.
    touching->transform()->SetPosition({2.01f, 0, 0});
    s.test.Step();
    EXPECT_TRUE(s.zone->deformed);
    EXPECT_EQ(s.listener.told, 1);
    Log::ClearCaptured();
    s.test.Step(3);
    EXPECT_EQ(Log::CountCaptured(LogLevel::Info), 0) << "no more checks after the report";
}

TEST(CheckDeformZone, ListenersAreUniqueMayLeaveAndLateOnesAreNotTold) {
    DeformScene s;
    DeformCounter second, late;
    // The scene's constructor has already added this listener, so a second entry would show as
    // told = 2.
    s.zone->AddPlaceListener(&s.listener);
    s.zone->AddPlaceListener(&second);
    // The listener removes itself while the zone is telling its listeners; the second one must
    // still be reached.
    s.listener.during = [&] { s.zone->RemovePlaceListener(&s.listener); };
    s.test.Step();
    EXPECT_EQ(s.listener.told, 1);
    EXPECT_EQ(second.told, 1);
    s.zone->AddPlaceListener(&late);
    s.test.Step(2);
    EXPECT_EQ(late.told, 0);
}

namespace {

/// A wall with an effect template and rubble, and a body dropped on it from above.
struct DestroyScene {
    TestWorld test;
    // The wall is 2 m high and centred at y = 0, so its top is at y = 1, where the contact is
    // expected.
    gDestroyObj* wall =
        Box("Wall", {0, 0, 0}, {4, 2, 4})->gameObject()->AddComponent<gDestroyObj>();
    ParticleSystem* effect = GameObject::Create("Dust")->AddComponent<ParticleSystem>();
    GameObject* rubble = GameObject::Create("Rubble");
    GameObject* ball = Box("Ball", {0, 3, 0})->gameObject();
    int destroyed = 0;

    DestroyScene() {
        // The template starts silent and inactive, so a playing effect after the hit can only come
        // from the wall's reaction.
        effect->playOnAwake = false;
        effect->gameObject()->SetActive(false);
        rubble->SetActive(false);
        wall->destroyEffects = effect;
        wall->buildingGarbage = rubble;
    }
    void Drop() {
        // The ball gets its Rigidbody only here, so it does not fall before the test has set its
        // marker and callback.
        ball->AddComponent<Rigidbody>();
        test.Simulate(1.5f);
    }
};

} // namespace

TEST(gDestroyObj, AHitByADestroyerDestroysWithEffectAtTheContactAndRubble) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with callback" : "before any task set it");
        DestroyScene s;
        if (withCallback) s.wall->onDestroy = [&] { ++s.destroyed; };
        s.ball->AddComponent<Destroyer>();
        s.Drop();
        EXPECT_FALSE(s.wall->gameObject()->activeSelf());
        EXPECT_EQ(s.destroyed, withCallback ? 1 : 0);
        EXPECT_TRUE(s.rubble->activeSelf());
        // After the hit this field refers to the copy that was made, no longer to the template.
        ParticleSystem* copy = s.wall->destroyEffects.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, s.effect) << "a copy plays, the template stays";
        EXPECT_TRUE(copy->isPlaying());
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
        EXPECT_NEAR(copy->transform()->position().y, 1.0f, 0.1f) << "on the wall's top";
        // Looser than the height check, because the contact can lie anywhere under the ball's flat
        // face.
        EXPECT_NEAR(copy->transform()->position().x, 0.0f, 0.6f);
        EXPECT_FALSE(s.effect->isPlaying());
    }
}

// The same drop with only the marker left out, which shows that contact alone is not enough.
TEST(gDestroyObj, AHitWithoutTheDestroyerMarkerLeavesItStanding) {
    DestroyScene s;
    s.wall->onDestroy = [&] { ++s.destroyed; };
    s.Drop();
    EXPECT_TRUE(s.wall->gameObject()->activeSelf());
    EXPECT_EQ(s.destroyed, 0);
    EXPECT_FALSE(s.rubble->activeSelf());
    // The field still holds the template, so no copy was made.
    EXPECT_EQ(s.wall->destroyEffects.get(), s.effect);
}

// Effect and rubble are optional: with both null the wall must still vanish and run its callback.
TEST(gDestroyObj, WithoutEffectOrRubbleItIsStillDestroyed) {
    DestroyScene s;
    s.wall->destroyEffects = nullptr;
    s.wall->buildingGarbage = nullptr;
    s.wall->onDestroy = [&] { ++s.destroyed; };
    s.ball->AddComponent<Destroyer>();
    s.Drop();
    EXPECT_FALSE(s.wall->gameObject()->activeSelf());
    EXPECT_EQ(s.destroyed, 1);
}

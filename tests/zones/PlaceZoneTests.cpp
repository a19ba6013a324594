/*
 * Checks that a strip of pieces reports completion once a placer has covered each counted piece.
 * The zone counts its active pieces on the first frame; a placer that is placing when it enters a
 * piece covers it on leaving, which hides the piece and lowers the count, and the listeners are
 * told when the last counted piece goes. Setup therefore has to finish before the first frame, and
 * IsPlacing has to be set before the placer moves in.
 */
#include "ZoneTestSupport.h"
#include "zones/PlaceZone.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::TestWorld;

namespace {

struct CountingListener : IPlaceListener {
    int finished = 0;
    std::function<void()> during;
    void OnPlaceFinished() override {
        ++finished;
        if (during) during();
    }
};

const Vector3 kAway{0, 0, 20};

/// A zone with pieces along x at 0, 3, 6, ... and a placer on a kinematic body.
struct PlaceScene {
    TestWorld test;
    GameObject* zoneObject = GameObject::Create("Strip");
    PlaceZone* zone = zoneObject->AddComponent<PlaceZone>();
    std::vector<PartOfPlaceItem*> pieces;
    GameObject* paver = Mover("Paver", kAway);
    PlacerMech* placer = paver->AddComponent<PlacerMech>();
    CountingListener listener;

    // Pieces are 2 m wide and 3 m apart, leaving 1 m gaps, so the 1 m paver centred on one touches
    // no other: at x = 3 it spans 2.5 to 3.5, inside piece 1's 2 to 4. Those listed in inactive
    // are switched off before the frame in which the zone counts.
    explicit PlaceScene(int count, const std::vector<int>& inactive = {}) {
        for (int i = 0; i < count; ++i) {
            auto* box = Box("Piece" + std::to_string(i), {3.0f * static_cast<float>(i), 0, 0},
                            {2, 2, 2}, true, zoneObject->transform());
            pieces.push_back(box->gameObject()->AddComponent<PartOfPlaceItem>());
        }
        for (int i : inactive)
            pieces[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        zone->AddPlaceListener(&listener);
        test.Step();
    }
    // Both moves matter: entering decides whether the piece gets covered, leaving carries it out.
    void Pass(int piece) {
        MoveTo(test, paver, {3.0f * static_cast<float>(piece), 0, 0});
        MoveTo(test, paver, kAway);
    }
};

} // namespace

TEST(PlaceZone, CoveringEveryPieceNotifiesOnceAndHidesThePieces) {
    PlaceScene s(3);
    EXPECT_EQ(s.zone->remainingParts, 3);
    EXPECT_EQ(s.zone->placeItems.size(), 3u);
    s.placer->IsPlacing = true;
    s.Pass(0);
    EXPECT_FALSE(s.pieces[0]->gameObject()->activeSelf());
    EXPECT_EQ(s.zone->remainingParts, 2);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "OnTriggerEnter with object: Paver"));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "OnTriggerExit with object: Paver"));
    s.Pass(0); // a covered piece is gone from the world
    EXPECT_EQ(s.zone->remainingParts, 2);
    s.Pass(1);
    EXPECT_EQ(s.listener.finished, 0);
    s.Pass(2);
    EXPECT_EQ(s.zone->remainingParts, 0);
    EXPECT_EQ(s.listener.finished, 1);
}

TEST(PlaceZone, PiecesInactiveOnTheFirstFrameAreNotCounted) {
    PlaceScene s(3, {1});
    EXPECT_EQ(s.zone->remainingParts, 2);
    s.pieces[1]->gameObject()->SetActive(true);
    s.placer->IsPlacing = true;
    s.Pass(0);
    s.Pass(2);
    EXPECT_EQ(s.listener.finished, 1) << "the late piece is not waited for";
}

// The count is 0 from the start, so no cover can bring it down to 0, and a piece activated later
// does not raise it.
TEST(PlaceZone, AZoneWithoutActivePiecesNeverNotifies) {
    PlaceScene s(1, {0});
    EXPECT_EQ(s.zone->remainingParts, 0);
    s.pieces[0]->gameObject()->SetActive(true);
    s.placer->IsPlacing = true;
    s.Pass(0);
    EXPECT_EQ(s.listener.finished, 0);
}

// Whether the placer covers is decided on entry: placing must be on then, not on leaving.
TEST(PlaceZone, PlacingIsCheckedOnEntryOnly) {
    PlaceScene s(2);
    MoveTo(s.test, s.paver, {0, 0, 0});
    s.placer->IsPlacing = true; // starts while inside
    MoveTo(s.test, s.paver, kAway);
    EXPECT_TRUE(s.pieces[0]->gameObject()->activeSelf());
    EXPECT_EQ(s.zone->remainingParts, 2);

    MoveTo(s.test, s.paver, {3, 0, 0}); // enters piece 1 while placing
    s.placer->IsPlacing = false;        // stops while inside
    MoveTo(s.test, s.paver, kAway);
    EXPECT_FALSE(s.pieces[1]->gameObject()->activeSelf());
    EXPECT_EQ(s.zone->remainingParts, 1);
}

TEST(PlaceZone, ListenersAreUniqueAndMayLeaveWhileNotified) {
    PlaceScene s(1);
    CountingListener second;
    s.zone->AddPlaceListener(&s.listener); // twice: told once
    s.zone->AddPlaceListener(&second);
    // The removal happens in the middle of the notification. If the zone walked its live list by
    // index, erasing the first entry would move second into its place and the walk would step over
    // it.
    s.listener.during = [&] { s.zone->RemovePlaceListener(&s.listener); };
    s.placer->IsPlacing = true;
    s.Pass(0);
    EXPECT_EQ(s.listener.finished, 1);
    EXPECT_EQ(second.finished, 1) << "the one after a leaving listener is still told";
    EXPECT_EQ(s.zone->listeners, (std::vector<IPlaceListener*>{&second}));
    s.zone->ClearListeners();
    EXPECT_TRUE(s.zone->listeners.empty());
}

TEST(PlaceZone, ASecondPlacerDoesNotTakeOverAPiece) {
    PlaceScene s(1);
    GameObject* other = Mover("Other", kAway);
    other->AddComponent<PlacerMech>()->IsPlacing = true;
    s.placer->IsPlacing = true;
    MoveTo(s.test, s.paver, {0, 0, 0});
    // Both placers now overlap the piece and both are placing, but it belongs to the one that
    // entered first, so only that one's exit covers it.
    MoveTo(s.test, other, {0.5f, 0, 0});
    MoveTo(s.test, other, kAway); // not the covering placer
    EXPECT_TRUE(s.pieces[0]->gameObject()->activeSelf());
    MoveTo(s.test, s.paver, kAway);
    EXPECT_EQ(s.listener.finished, 1);
}

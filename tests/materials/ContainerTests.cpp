/*
 * Follows units of material through the components that carry, deliver, count and lose them. Units
 * enter an UnloadingContentZone, which tells its listeners; a container or a heap on the receiving
 * side grows from that, and a tipped container passes its units on to the zone it is over. A probe
 * at the far end records what arrives or is lost. The tests call the trigger callbacks by hand
 * instead of moving colliders into each other, so the order of entries and exits is exactly the
 * order of the calls.
 */
#include "materials/ContainerControl.h"
#include "materials/ContentCreator.h"
#include "materials/ContentCrossChecker.h"
#include "materials/ContentLoseChecker.h"
#include "materials/FreeContentReceiver.h"
#include "materials/UnloadingContentZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::BoxCollider;
using platform::GameObject;
using testing_support::TestWorld;

namespace Construction {

/// Records every delivery and every loss it is told about.
class DeliveryProbe : public platform::Behaviour,
                      public IContentReceiveListener,
                      public IContentLose {
    GW_OBJECT(DeliveryProbe, platform::Behaviour)
public:
    std::vector<ContentType> received;
    int losses = 0;
    void OnContentReceive(ContentType type) override { received.push_back(type); }
    void OnContentLose() override { ++losses; }
};
GW_REFLECT(DeliveryProbe) {}

} // namespace Construction

namespace {

// A content visual of that type with `parts` parts, under the parent.
Content* MakeContent(TestWorld& test, ContentType type, int parts, platform::Transform* parent) {
    // The parts are children of the content and are left active, so a content that is not
    // initialised counts them in its first frame. With 0 parts the result is a single loose piece.
    auto* content = test.Make<Content>("Content", parent);
    content->contentType = type;
    for (int i = 0; i < parts; ++i)
        content->allContent.emplace_back(
            test.Make<PartOfContent>("Part" + std::to_string(i), content->transform()));
    return content;
}

// A truck body: its own zone, a storage that can show ground or sand, and a delivery zone it
// is over.
struct Truck {
    // Declared first, so the world exists before the constructor body creates objects in it. Each
    // Truck brings its own world, which keeps the cases of a test apart.
    TestWorld test;
    GameObject* body = nullptr;
    UnloadingContentZone* selfZone = nullptr;
    VisualContentStorage* storage = nullptr;
    ContainerControl* container = nullptr;
    UnloadingContentZone* target = nullptr;
    BoxCollider* targetCollider = nullptr;
    DeliveryProbe* probe = nullptr;

    Truck() {
        body = GameObject::Create("Body");
        selfZone = body->AddComponent<UnloadingContentZone>();
        storage = body->AddComponent<VisualContentStorage>();
        storage->contentVisuals.emplace_back(
            MakeContent(test, ContentType::Ground, 5, body->transform()));
        storage->contentVisuals.emplace_back(
            MakeContent(test, ContentType::TrashWood, 5, body->transform()));
        // Nothing hands the container its zone or storage; both already sit on the same body when
        // it is added.
        container = body->AddComponent<ContainerControl>();
        target = test.Make<UnloadingContentZone>("Target");
        targetCollider = target->gameObject()->AddComponent<BoxCollider>();
        targetCollider->isTrigger = true;
        probe = test.Make<DeliveryProbe>("Probe");
        target->AddReceiveListener(probe);
        // The first frame passes before a test loads anything, so start-up work does not mix with
        // the counts being checked.
        test.Step();
    }
    // The stored unit count, 0 while no visual is current. It can differ from what is seen, which
    // VisibleParts counts.
    int Shown() const { return storage->CurrentContent() ? storage->CurrentContent()->Count() : 0; }
    // Adds up the parts' own active flags, so the result does not depend on whether a parent
    // object is hidden.
    int VisibleParts() const {
        int visible = 0;
        if (Content* content = storage->CurrentContent())
            for (auto& part : content->allContent)
                visible += part->gameObject()->activeSelf();
        return visible;
    }
    // Loads through the body's own zone, the way a delivery to the truck arrives, instead of
    // setting the storage directly.
    void Load(int units) {
        for (int i = 0; i < units; ++i)
            selfZone->ReceiveContent(ContentType::Ground);
    }
    // Pitched about its right axis; a negative angle tips the load out of the back.
    void Tilt(float degrees) {
        body->transform()->SetEulerAngles({degrees, 0, 0});
        test.Step();
    }
};

} // namespace

TEST(ContainerControl, TipsOnlyBeyondSixtyDegreesTheRightWay) {
    struct Case {
        float pitch;
        size_t deliveries;
    };
    // The limit itself does not tip: -60 keeps all 3 units, -61 delivers them within the single
    // frame that Tilt runs, and 61 leans the wrong way.
    for (Case c : {Case{-60, 0}, Case{-61, 3}, Case{61, 0}, Case{0, 0}}) {
        Truck truck;
        truck.Load(3);
        truck.container->OnTriggerEnter(*truck.targetCollider);
        truck.Tilt(c.pitch);
        EXPECT_EQ(truck.probe->received.size(), c.deliveries) << c.pitch;
        EXPECT_EQ(truck.Shown(), c.deliveries ? 0 : 3) << c.pitch;
    }
}

TEST(ContainerControl, NothingIsDeliveredAwayFromAZone) {
    Truck truck;
    truck.Load(2);
    truck.container->OnTriggerEnter(*truck.targetCollider);
    // The exit has to cancel the entry before it; the tilt that follows is far past the limit, so
    // only the missing zone can hold the load back.
    truck.container->OnTriggerExit(*truck.targetCollider);
    truck.Tilt(-90);
    EXPECT_TRUE(truck.probe->received.empty());
    EXPECT_EQ(truck.Shown(), 2);
}

TEST(ContainerControl, KeepsTheTypeOfItsFirstUnit) {
    Truck truck;
    truck.selfZone->ReceiveContent(ContentType::Ground);
    // The storage has a visual for wood too, so staying on Ground is the container's choice and
    // not for want of a visual. The wood still counts as a unit, making 2.
    truck.selfZone->ReceiveContent(ContentType::TrashWood);
    ASSERT_NE(truck.storage->CurrentContent(), nullptr);
    EXPECT_EQ(truck.storage->CurrentContent()->Type(), ContentType::Ground);
    EXPECT_EQ(truck.Shown(), 2);
}

// One unit per entry, and only as many as were loaded: an emptied container delivers nothing
// more, and the next load it takes shows and is delivered again.
TEST(ContainerControl, OneUnitPerEntryWhenNotEmptyingAll) {
    Truck truck;
    truck.container->SetEmptyAllContentState(false);
    truck.Load(3);
    // Pitched without a step, so no frame passes in the tipped pose before the first entry.
    truck.body->transform()->SetEulerAngles({-90, 0, 0});
    for (int entry = 1; entry <= 5; ++entry) {
        truck.container->OnTriggerEnter(*truck.targetCollider);
        // Three frames for each entry, so a container that went on unloading while it stayed
        // tipped would deliver too many.
        truck.test.Step(3);
        // Entries 4 and 5 find the container empty: min(4, 3) keeps the deliveries at 3 and max(0,
        // 3 - 4) keeps the count at 0.
        EXPECT_EQ(truck.probe->received.size(), static_cast<size_t>(std::min(entry, 3))) << entry;
        EXPECT_EQ(truck.VisibleParts(), std::max(0, 3 - entry)) << entry;
        EXPECT_EQ(truck.Shown(), std::max(0, 3 - entry)) << "never below empty";
    }
    // The body is still tipped, so it has to leave the zone first, or the new unit could go out
    // before its visual is checked.
    truck.container->OnTriggerExit(*truck.targetCollider);

    truck.Load(1);
    EXPECT_EQ(truck.VisibleParts(), 1) << "a new load shows after the container ran empty";
    truck.container->OnTriggerEnter(*truck.targetCollider);
    truck.test.Step(3);
    // The 3 units of the first load plus the new one.
    EXPECT_EQ(truck.probe->received.size(), 4u);
    EXPECT_EQ(truck.Shown(), 0);
}

TEST(UnloadingContentZone, ListenersAreNotDuplicatedAndRemovedOnce) {
    TestWorld test;
    auto* zone = test.Make<UnloadingContentZone>("Zone");
    auto* probe = test.Make<DeliveryProbe>("Probe");
    zone->AddReceiveListener(probe);
    // Adding the same listener again changes nothing: one unit gives one call, and a single
    // removal is enough to silence it.
    zone->AddReceiveListener(probe);
    zone->ReceiveContent(ContentType::Pile);
    EXPECT_EQ(probe->received, (std::vector<ContentType>{ContentType::Pile}));
    EXPECT_EQ(zone->GetContentType(), ContentType::Pile);
    zone->RemoveReceiveListener(probe);
    zone->ReceiveContent(ContentType::Pile);
    EXPECT_EQ(probe->received.size(), 1u);
}

TEST(ContentCreator, GrowsOnItsTypeAndHidesItsZoneWhenFull) {
    TestWorld test;
    auto* site = GameObject::Create("Site");
    auto* zoneObject = GameObject::Create("Zone", site->transform());
    auto* zone = zoneObject->AddComponent<UnloadingContentZone>();
    Content* hill = MakeContent(test, ContentType::Ground, 2, site->transform());
    auto* creator = site->AddComponent<ContentCreator>();
    creator->hillContent = hill;
    creator->hideZoneAfterFill = true;
    test.Step();
    // The parts start active, so the first frame counts the hill as full with 2 units. Emptying it
    // has to come after that step for the growth to start from 0.
    hill->Init(0);
    // A unit of another type reaches the zone but must not grow the hill.
    zone->ReceiveContent(ContentType::Panel);
    EXPECT_EQ(hill->Count(), 0);
    zone->ReceiveContent(ContentType::Ground);
    // One unit of two: the zone has to stay open until the hill is full.
    EXPECT_TRUE(zoneObject->activeSelf());
    zone->ReceiveContent(ContentType::Ground);
    EXPECT_EQ(hill->Count(), 2);
    EXPECT_FALSE(zoneObject->activeSelf());
}

TEST(ContentLoseChecker, EveryLeavingContentOrPartFiresForEveryListenerEntry) {
    TestWorld test;
    auto* checker = test.Make<ContentLoseChecker>("Checker");
    auto* probe = test.Make<DeliveryProbe>("Probe");
    checker->AddListener(probe);
    // Unlike a zone's receive listeners, a second entry of the same listener is kept and called as
    // well.
    checker->AddListener(probe);
    Content* cargo = MakeContent(test, ContentType::Pile, 2, nullptr);
    auto* cargoCollider = cargo->gameObject()->AddComponent<BoxCollider>();
    auto* partCollider = cargo->allContent[0]->gameObject()->AddComponent<BoxCollider>();
    auto* stranger = test.Make<BoxCollider>("Stone");
    checker->OnTriggerExit(*cargoCollider);
    checker->OnTriggerExit(*partCollider);
    // The stone carries neither a content nor a part, so it adds nothing to the 2 × 2 calls.
    checker->OnTriggerExit(*stranger);
    EXPECT_EQ(probe->losses, 4) << "two leaving objects, two entries of the listener";
    // Removes one of the two entries, so the next exit adds one loss, from 4 to 5.
    checker->RemoveListener(probe);
    checker->OnTriggerExit(*cargoCollider);
    EXPECT_EQ(probe->losses, 5);
}

TEST(ContentCrossChecker, FiresOncePerEntryOfAContentObject) {
    TestWorld test;
    auto* checker = test.Make<ContentCrossChecker>("Guard");
    int hits = 0;
    Content* a = MakeContent(test, ContentType::Tube, 0, nullptr);
    Content* b = MakeContent(test, ContentType::Tube, 0, nullptr);
    auto* colliderA = a->gameObject()->AddComponent<BoxCollider>();
    auto* colliderB = b->gameObject()->AddComponent<BoxCollider>();
    checker->OnTriggerEnter(*colliderA); // no callback yet: stored all the same
    checker->SetCollisionListener([&] { ++hits; });
    // A is already the stored object, so entering again is not a new entry, even though its first
    // entry had no callback to fire.
    checker->OnTriggerEnter(*colliderA);
    EXPECT_EQ(hits, 0);
    // The checker remembers a single object. B replaces A, which makes A count as new again
    // although it never left: two hits.
    checker->OnTriggerEnter(*colliderB);
    checker->OnTriggerEnter(*colliderA);
    EXPECT_EQ(hits, 2);
    checker->OnTriggerExit(*colliderB); // not the one counted: changes nothing
    checker->OnTriggerEnter(*colliderA);
    EXPECT_EQ(hits, 2) << "A stayed inside";
    // Only the exit of the stored object clears the memory, and so lets the same object fire
    // again.
    checker->OnTriggerExit(*colliderA);
    checker->OnTriggerEnter(*colliderA);
    EXPECT_EQ(hits, 3) << "entered again after leaving";
    checker->OnTriggerExit(*colliderA);
    checker->ClearListener();
    checker->OnTriggerEnter(*colliderA);
    EXPECT_EQ(hits, 3);
}

TEST(FreeContentReceiver, DeliversAndConsumesLooseCargo) {
    TestWorld test;
    auto* zone = test.Make<UnloadingContentZone>("DropOff");
    auto* receiver = zone->gameObject()->AddComponent<FreeContentReceiver>();
    auto* probe = test.Make<DeliveryProbe>("Probe");
    zone->AddReceiveListener(probe);
    Content* crate = MakeContent(test, ContentType::Window, 0, nullptr);
    auto* child = GameObject::Create("Handle", crate->transform());
    auto* childCollider = child->AddComponent<BoxCollider>();
    auto* crateCollider = crate->gameObject()->AddComponent<BoxCollider>();
    // A content without parts counts itself as one unit in its first frame. Until then the crate
    // would hold nothing to deliver.
    test.Step();
    // The content is looked for on the collider's own object, not on its parents, so a crate with
    // several colliders is not delivered by its handle.
    receiver->OnTriggerEnter(*childCollider);
    EXPECT_TRUE(probe->received.empty()) << "a child's collider does not count";
    receiver->OnTriggerEnter(*crateCollider);
    EXPECT_EQ(probe->received, (std::vector<ContentType>{ContentType::Window}));
    EXPECT_TRUE(crate->IsConsumed());
}

TEST(FreeContentReceiver, AHeapDeliversOnlyTheUnitsItHolds) {
    TestWorld test;
    auto* zone = test.Make<UnloadingContentZone>("DropOff");
    auto* receiver = zone->gameObject()->AddComponent<FreeContentReceiver>();
    auto* probe = test.Make<DeliveryProbe>("Probe");
    zone->AddReceiveListener(probe);
    Content* heap = MakeContent(test, ContentType::Trash, 1, nullptr);
    auto* heapCollider = heap->gameObject()->AddComponent<BoxCollider>();
    // The heap's one active part becomes its one unit in this frame.
    test.Step();
    receiver->OnTriggerEnter(*heapCollider);
    // A heap with parts keeps its object when emptied, so it can enter again; the count has to
    // stop a second delivery.
    receiver->OnTriggerEnter(*heapCollider);
    EXPECT_EQ(probe->received.size(), 1u) << "the emptied heap still has its collider";
    EXPECT_EQ(heap->Count(), 0);
}

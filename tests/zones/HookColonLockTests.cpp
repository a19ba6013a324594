/*
 * Exercises a hook's cycle of catching, carrying and unloading, and the contact flag that a lock
 * sets on its controller. Moving the hook onto an item takes one unit from it and shows the
 * matching visual as the load; moving it into the unloading zone reports the material type to that
 * zone's listener and empties the hook. The lock works separately: touching a tagged column sets
 * the controller slot chosen by its index.
 */
#include "ZoneTestSupport.h"
#include "materials/IContentReceiveListener.h"
#include "materials/UnloadingContentZone.h"
#include "zones/ColonLock.h"
#include "zones/Hook.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace Construction;
using namespace zone_tests;
using testing_support::TestWorld;

namespace {

const Vector3 kAway{0, 20, 0};

struct Deliveries : IContentReceiveListener {
    std::vector<ContentType> received;
    void OnContentReceive(ContentType type) override { received.push_back(type); }
};

/// A hook with visuals for pipes and panels, a pipe, a panel and an unloading zone.
struct HookScene {
    TestWorld test;
    GameObject* hookObject = Mover("Hook", kAway);
    // Created under hookObject, so that member has to stay declared above this one: members are
    // initialised in declaration order.
    Content* pipeVisual = Visual(ContentType::Tube);
    Content* panelVisual = Visual(ContentType::Panel);
    Hook* hook;
    // The items and the unloading zone stand 10 m apart and are at most 3 m wide, so the
    // unit-sized hook touches only one of them per move.
    Content* pipe = Item("Pipe", {0, 0, 0}, ContentType::Tube);
    Content* panel = Item("Panel", {10, 0, 0}, ContentType::Panel);
    UnloadingContentZone* unload = Box("Unload", {20, 0, 0}, {3, 3, 3}, true)
                                       ->gameObject()
                                       ->AddComponent<UnloadingContentZone>();
    Deliveries deliveries;

    HookScene() {
        // The unloading zone is a trigger as well, so a delivery depends on contact between two
        // triggers being reported.
        hookObject->GetComponent<BoxCollider>()->isTrigger = true;
        auto* storage = hookObject->AddComponent<VisualContentStorage>();
        storage->contentVisuals = {pipeVisual, panelVisual};
        hook = hookObject->AddComponent<Hook>();
        unload->AddReceiveListener(&deliveries);
        test.Step();
        // Leaves the hook with no current content, so the first item a test touches can be caught.
        storage->Clear();
    }
    Content* Visual(ContentType type) {
        auto* object = GameObject::Create("Visual", hookObject->transform());
        auto* content = object->AddComponent<Content>();
        content->contentType = type;
        return content;
    }
    static Content* Item(const std::string& name, const Vector3& at, ContentType type) {
        auto* content = Box(name, at, {2, 2, 2})->gameObject()->AddComponent<Content>();
        content->contentType = type;
        return content;
    }
    VisualContentStorage* storage() { return hook->contentStorage.get(); }
};

} // namespace

TEST(Hook, CatchesOneItemAndDeliversItIntoAnUnloadingZone) {
    HookScene s;
    ASSERT_EQ(s.storage(), s.hookObject->GetComponent<VisualContentStorage>());
    MoveTo(s.test, s.hookObject, {0, 0, 0});
    EXPECT_EQ(s.storage()->CurrentContent(), s.pipeVisual);
    EXPECT_EQ(s.pipeVisual->Count(), 1);
    EXPECT_TRUE(s.pipeVisual->gameObject()->activeSelf());
    EXPECT_FALSE(s.pipe->gameObject()->activeSelf()) << "the caught pipe is hidden";

    // Holding a pipe: the panel is ignored.
    MoveTo(s.test, s.hookObject, {10, 0, 0});
    EXPECT_TRUE(s.panel->gameObject()->activeSelf());
    EXPECT_EQ(s.storage()->CurrentContent(), s.pipeVisual);

    MoveTo(s.test, s.hookObject, {20, 0, 0});
    EXPECT_EQ(s.deliveries.received, (std::vector<ContentType>{ContentType::Tube}));
    EXPECT_EQ(s.storage()->CurrentContent(), nullptr);
    EXPECT_FALSE(s.pipeVisual->gameObject()->activeSelf());

    // Empty again: the next item is caught; an empty hook delivers nothing.
    MoveTo(s.test, s.hookObject, {10, 0, 0});
    EXPECT_EQ(s.storage()->CurrentContent(), s.panelVisual);
    EXPECT_EQ(s.deliveries.received.size(), 1u);
}

TEST(Hook, IgnoresMaterialThatCannotBeCaughtOrHasNoVisual) {
    HookScene s;
    s.pipe->canCatch = false;
    MoveTo(s.test, s.hookObject, {0, 0, 0});
    EXPECT_EQ(s.storage()->CurrentContent(), nullptr);
    EXPECT_TRUE(s.pipe->gameObject()->activeSelf());

    // A material the hook cannot show: the storage stays empty, the item is still taken
    // (one unit consumed), as the hook's rule has it.
    Content* rails = HookScene::Item("Rails", {30, 0, 0}, ContentType::Rails);
    MoveTo(s.test, s.hookObject, {30, 0, 0});
    EXPECT_EQ(s.storage()->CurrentContent(), nullptr);
    EXPECT_FALSE(rails->gameObject()->activeSelf());
    MoveTo(s.test, s.hookObject, {20, 0, 0});
    // The rails vanished without becoming the hook's load, so the visit to the zone has no type to
    // report.
    EXPECT_TRUE(s.deliveries.received.empty());
}

// A stack of two pipes gives two loads; once emptied it keeps its object and collider, but a
// hook lowered onto it again takes nothing and has nothing to deliver.
TEST(Hook, TakesFromAStackOnlyWhatIsThere) {
    HookScene s;
    Content* stack = HookScene::Item("Stack", {30, 0, 0}, ContentType::Tube);
    for (const char* name : {"Pipe0", "Pipe1"})
        stack->allContent.emplace_back(
            GameObject::Create(name, stack->transform())->AddComponent<PartOfContent>());
    s.test.Step();
    ASSERT_EQ(stack->Count(), 2);
    // Loads 1 and 2 bring the count from 2 to 1 to 0, with one delivery each. On the third visit
    // min(3, 2) keeps the expected deliveries at 2 and max(0, 2 - 3) keeps the expected count at
    // 0.
    for (int load = 1; load <= 3; ++load) {
        MoveTo(s.test, s.hookObject, {30, 0, 0});
        MoveTo(s.test, s.hookObject, {20, 0, 0});
        MoveTo(s.test, s.hookObject, kAway);
        EXPECT_EQ(s.deliveries.received.size(), static_cast<size_t>(std::min(load, 2))) << load;
        EXPECT_EQ(stack->Count(), std::max(0, 2 - load)) << load;
    }
    // Unlike the single pipe, which is hidden as soon as it is caught, a stack built from parts
    // stays active after its last part is gone.
    EXPECT_TRUE(stack->gameObject()->activeSelf());
    EXPECT_EQ(s.storage()->CurrentContent(), nullptr);
}

// The controller has two slots, 0 and 1, and the lock is given index 1, so a touch must change
// only the second flag. The wall has the same size as the column but no "Colon" tag, which shows
// that the tag decides and not the contact itself.
TEST(ColonLock, ReportsColumnContactIntoItsSlotOnly) {
    TestWorld test;
    auto* controller = GameObject::Create("Launcher")->AddComponent<SLJ900Controller>();
    GameObject* leg = Mover("Leg", kAway);
    leg->GetComponent<BoxCollider>()->isTrigger = true;
    auto* lock = leg->AddComponent<ColonLock>();
    lock->slj900Controller = controller;
    lock->index = 1;
    auto* column = Box("Column", {0, 0, 0}, {2, 2, 2})->gameObject();
    column->tag = "Colon";
    auto* wall = Box("Wall", {10, 0, 0}, {2, 2, 2})->gameObject();
    test.Step();

    MoveTo(test, leg, {10, 0, 0});
    EXPECT_EQ(controller->isTouching, (std::array<bool, 2>{false, false}));
    MoveTo(test, leg, {0, 0, 0});
    EXPECT_EQ(controller->isTouching, (std::array<bool, 2>{false, true}));
    MoveTo(test, leg, kAway);
    EXPECT_TRUE(controller->isTouching[1]) << "leaving does not clear it";
    // Without this reset slot 1 would still be true from the earlier contact, and the comparison
    // below could not show that nothing was written for index 2.
    controller->ResetTouching();

    // A slot the controller does not have is refused with a warning, not written.
    lock->index = 2;
    MoveTo(test, leg, {0, 0, 0});
    EXPECT_EQ(controller->isTouching, (std::array<bool, 2>{false, false}));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning, "ColonLock Leg: no contact slot 2"));
    (void)wall;
}

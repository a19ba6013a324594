/*
 * Pins down how a Content counts its units and shows them as parts, and how a VisualContentStorage
 * picks one Content by type and passes units to it. The count and the visible parts are checked
 * separately, since the count can run past the parts. A count comes either from Init or, if
 * nothing set it, from the first active frame, so whether a test steps the world before or after
 * Init matters. Contents with parts, without parts and marked as terrain each run empty in their
 * own way.
 */
#include "materials/Content.h"
#include "materials/VisualContentStorage.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace Construction;
using platform::GameObject;
using testing_support::TestWorld;

namespace {

/// A content of the given type with `parts` part objects as children, all hidden.
Content* MakeContent(const std::string& name, ContentType type, int parts, bool active = true) {
    // The parts are hidden one by one while the object itself follows the active argument, so a
    // test can tell a hidden part from a hidden content.
    auto* object = GameObject::Create(name);
    auto* content = object->AddComponent<Content>();
    content->contentType = type;
    for (int i = 0; i < parts; ++i) {
        auto* part = GameObject::Create(name + "Part" + std::to_string(i), object->transform());
        content->allContent.emplace_back(part->AddComponent<PartOfContent>());
        part->SetActive(false);
    }
    object->SetActive(active);
    return content;
}

// Reads each part's own flag in list order, so the result also shows which parts are visible and
// not just how many.
std::vector<bool> Shown(const Content* content) {
    std::vector<bool> shown;
    for (const auto& part : content->allContent)
        shown.push_back(part->gameObject()->activeSelf());
    return shown;
}

using Flags = std::vector<bool>;

} // namespace

TEST(Content, InitShowsAtMostOnePartPerUnitAndReceiveFills) {
    TestWorld test;
    Content* heap = MakeContent("Heap", ContentType::Ground, 5);
    heap->Init(3);
    EXPECT_EQ(Shown(heap), (Flags{true, true, true, false, false}));
    EXPECT_EQ(heap->Count(), 3);
    EXPECT_FALSE(heap->IsFilled());
    heap->Receive();
    heap->Receive();
    EXPECT_EQ(Shown(heap), (Flags{true, true, true, true, true}));
    EXPECT_TRUE(heap->IsFilled());
    heap->Receive(); // past the parts: counted, not shown
    EXPECT_EQ(heap->Count(), 6);
    // Filled holds at 5 units of 5 but not at 6, so it cannot be read as "at least full".
    EXPECT_FALSE(heap->IsFilled());

    Content* small = MakeContent("Small", ContentType::Ground, 3);
    // Init stops at the number of parts, 3 here, whereas Receive above counted on to 6.
    small->Init(5);
    EXPECT_EQ(small->Count(), 3);
}

TEST(Content, ConsumedHeapKeepsItsObjectAndHidesItsParts) {
    TestWorld test;
    Content* heap = MakeContent("Heap", ContentType::Ground, 2);
    heap->Init(2);
    heap->Consume();
    heap->Consume();
    // An empty heap hides its parts only; its object stays active and can be filled again.
    EXPECT_TRUE(heap->gameObject()->activeSelf());
    EXPECT_EQ(Shown(heap), (Flags{false, false}));
    EXPECT_TRUE(heap->IsConsumed());
}

TEST(Content, ContentWithoutPartsIsOneUnit) {
    TestWorld test;
    Content* crate = MakeContent("Crate", ContentType::Panel, 0, false);
    crate->Init(1);
    EXPECT_TRUE(crate->gameObject()->activeSelf());
    EXPECT_EQ(crate->Count(), 0) << "Init gives no units to a content without parts";
    EXPECT_TRUE(crate->IsConsumed());
    crate->Receive();
    EXPECT_EQ(crate->Count(), 1);
    EXPECT_TRUE(crate->IsFilled());
    crate->Consume();
    // With no parts to hide, using up the one unit hides the object itself.
    EXPECT_FALSE(crate->gameObject()->activeSelf());
    EXPECT_EQ(crate->Count(), 0);

    Content* fresh = MakeContent("Fresh", ContentType::Panel, 0);
    test.Step();
    EXPECT_EQ(fresh->Count(), 1) << "first active frame counts it as one unit";
}

TEST(Content, FirstFrameCountsTheActivePartsWhereverTheyStand) {
    TestWorld test;
    Content* heap = MakeContent("Heap", ContentType::Ground, 4, false);
    // Parts 1 and 3 leave gaps, so a count taken from the first hidden part would give 0 and one
    // taken from the last visible part 4, not 2.
    heap->allContent[1]->gameObject()->SetActive(true);
    heap->allContent[3]->gameObject()->SetActive(true);
    heap->gameObject()->SetActive(true);
    test.Step();
    EXPECT_EQ(heap->Count(), 2);

    Content* initialised = MakeContent("Initialised", ContentType::Ground, 4, false);
    initialised->Init(1);
    // Two parts are now active, so counting them in the first frame would give 2 and overwrite the
    // 1 from Init.
    initialised->allContent[3]->gameObject()->SetActive(true);
    test.Step();
    EXPECT_EQ(initialised->Count(), 1) << "a count set before the first frame stays";
}

TEST(Content, TerrainNeverRunsOut) {
    TestWorld test;
    Content* ground = MakeContent("Ground", ContentType::Ground, 0);
    ground->terrainContent = true;
    test.Step();
    ground->Consume();
    // Takes more than the single unit a content without parts holds, which would hide and empty an
    // ordinary one.
    ground->Consume();
    EXPECT_TRUE(ground->gameObject()->activeSelf());
    EXPECT_FALSE(ground->IsConsumed());
    EXPECT_TRUE(ground->IsFilled());
}

TEST(VisualContentStorage, InitSelectsByTypeAndClearHidesEveryVisual) {
    TestWorld test;
    auto* storage = GameObject::Create("Scoop")->AddComponent<VisualContentStorage>();
    Content* ground = MakeContent("GroundVisual", ContentType::Ground, 3, false);
    Content* trash = MakeContent("TrashVisual", ContentType::Trash, 3, false);
    storage->contentVisuals = {ground, trash};

    storage->Init(ContentType::Rails, 1);
    EXPECT_EQ(storage->CurrentContent(), nullptr) << "no visual for that type: nothing changes";
    // With no current visual, adding a unit must do nothing: it neither fails nor falls back on
    // the first visual.
    storage->AddContent();
    EXPECT_FALSE(ground->gameObject()->activeSelf());

    storage->Init(ContentType::Ground, 0);
    storage->AddContent();
    EXPECT_EQ(storage->CurrentContent(), ground);
    EXPECT_EQ(ground->Count(), 1);

    // A second type becomes current while the first stays shown.
    storage->Init(ContentType::Trash, 2);
    EXPECT_EQ(storage->CurrentContent(), trash);
    EXPECT_TRUE(ground->gameObject()->activeSelf());
    storage->RemoveContent();
    // Takes the 2 units given by Init, leaving the trash visual at 0 but still selected.
    storage->RemoveContent();
    EXPECT_EQ(storage->CurrentContent(), trash) << "an emptied visual stays current";

    // Ground is no longer current but still visible, so clearing only the current visual would
    // leave it on show.
    storage->Clear();
    EXPECT_EQ(storage->CurrentContent(), nullptr);
    EXPECT_FALSE(ground->gameObject()->activeSelf());
    EXPECT_FALSE(trash->gameObject()->activeSelf());
}

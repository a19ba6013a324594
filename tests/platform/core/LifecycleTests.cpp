/*
 * Pins down when the engine makes each lifecycle call and when destroyed objects disappear.
 * Recorder behaviours append "label:Call" to one shared log, which the tests compare with an exact
 * sequence. Hooks such as onUpdate and onDestroy let a test change the world in the middle of a
 * phase. Tests that care only about later calls clear the log first, after their objects are made.
 */
#include "platform/core/Instantiate.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using testing_support::Calls;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Picks one label's calls out of the log, in order and without the prefix: for "Child",
// "Child:Awake" becomes "Awake". Calling rfind with position 0 tests only the start of the string,
// and the colon keeps "A" from matching "Added:Start".
std::vector<std::string> CallsOf(const std::string& label) {
    std::vector<std::string> result;
    for (const auto& call : Calls())
        if (call.rfind(label + ":", 0) == 0) result.push_back(call.substr(label.size() + 1));
    return result;
}

using Strings = std::vector<std::string>;

} // namespace

TEST(Lifecycle, FirstFrameRunsAwakeEnableStartThenTheFramePhases) {
    TestWorld test;
    test.Make<Recorder>("A");
    EXPECT_EQ(Calls(), (Strings{"A:Awake", "A:OnEnable"})) << "awake and enable come at creation";
    test.Step();
    // One frame of exactly one fixed step: Start comes before the first FixedUpdate.
    EXPECT_EQ(Calls(), (Strings{"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update",
                                "A:LateUpdate"}));
}

TEST(Lifecycle, BehavioursRunInCreationOrderWithinEachPhase) {
    TestWorld test;
    // B is made before A so that creation order and alphabetical order differ and the result can
    // only match one of them.
    test.Make<Recorder>("B");
    test.Make<Recorder>("A");
    Calls().clear();
    test.Step();
    EXPECT_EQ(Calls(), (Strings{"B:Start", "A:Start", "B:FixedUpdate", "A:FixedUpdate", "B:Update",
                                "A:Update", "B:LateUpdate", "A:LateUpdate"}));
}

TEST(Lifecycle, ObjectActivatedLateAwakesOnlyWhenActivated) {
    TestWorld test;
    auto* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    test.Make<Recorder>("Child", parent->transform());
    // Several frames, to show that Awake is held back for as long as the parent is inactive and
    // not just for the first frame.
    test.Step(3);
    EXPECT_TRUE(Calls().empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Child:Awake", "Child:OnEnable"}));
    test.Step();
    EXPECT_EQ(CallsOf("Child"),
              (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));

    Calls().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Child:OnDisable", "Child:OnEnable"}))
        << "a second activation neither wakes nor starts again";
}

TEST(Lifecycle, BehaviourDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    TestWorld test;
    auto* recorder = test.Make<Recorder>("A");
    // Awake and OnEnable already ran inside Make, so this brings an OnDisable. Start is still
    // owed, and it comes in the first frame after enabling, without a second Awake.
    recorder->SetEnabled(false);
    test.Step(2);
    EXPECT_EQ(Calls(), (Strings{"A:Awake", "A:OnEnable", "A:OnDisable"}));

    Calls().clear();
    recorder->SetEnabled(true);
    test.Step();
    EXPECT_EQ(Calls(),
              (Strings{"A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentOnActiveObjectStillAwakes) {
    TestWorld test;
    auto* object = GameObject::Create("Host");
    // Inactive while it is set up, so the recorder can be disabled before any call reaches it.
    // Otherwise AddComponent would run OnEnable at once.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    object->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Host:Awake"})) << "Awake needs an active object, not enabled";
    test.Step();
    EXPECT_EQ(Calls(), (Strings{"Host:Awake"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextPhase) {
    TestWorld test;
    auto* host = test.Make<Recorder>("Host");
    host->onUpdate = [](Recorder& self) {
        // Adds a component on the first Update only. Without the counter the second step would add
        // another one, also labelled "Added", and spoil the expected sequence.
        if (self.counter++ == 0) {
            auto* added = self.gameObject()->AddComponent<Recorder>();
            added->label = "Added";
        }
    };
    test.Step();
    // Added during Update: it wakes at once, does not get this frame's Update (it had not
    // started), and starts before LateUpdate.
    // Its Awake and OnEnable ran inside AddComponent, before the label was set, so they are
    // recorded under the object's name.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Host:OnEnable"), 2);
    EXPECT_EQ(CallsOf("Added"), (Strings{"Start", "LateUpdate"}));
    test.Step();
    EXPECT_EQ(CallsOf("Added"),
              (Strings{"Start", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST(Lifecycle, ObjectDestroyedMidFrameGetsNoFurtherCallsAndGoesAtFrameEnd) {
    TestWorld test;
    auto* killer = test.Make<Recorder>("Killer");
    auto* victim = test.Make<Recorder>("Victim");
    test.Step();
    // Taken while the victim lives, because the raw pointer can't tell afterwards that the object
    // is gone.
    Ref<Recorder> victimRef = victim;
    killer->onUpdate = [victim](Recorder&) { Destroy(victim->gameObject()); };
    Calls().clear();
    test.Step();
    // Killer was made first and so updates first: Victim already had its FixedUpdate but loses
    // Update and LateUpdate. Its OnDisable and OnDestroy come after the last phase of the frame.
    EXPECT_EQ(Calls(), (Strings{"Killer:FixedUpdate", "Victim:FixedUpdate", "Killer:Update",
                                "Killer:LateUpdate", "Victim:OnDisable", "Victim:OnDestroy"}));
    EXPECT_FALSE(victimRef) << "the reference reads null after the end of the frame";
}

TEST(Lifecycle, RefStaysValidUntilEndOfFrameThenReadsNull) {
    TestWorld test;
    auto* object = GameObject::Create("Doomed");
    Ref<GameObject> ref = object;
    Ref<Transform> transformRef = object->transform();
    Destroy(object);
    EXPECT_TRUE(ref) << "Destroy takes effect at the end of the frame";
    EXPECT_TRUE(object->IsDestroyPending());
    test.Step();
    EXPECT_FALSE(ref);
    // The transform goes with its object, so a reference to a component needs no separate Destroy
    // to become null.
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);

    // A new object reusing the freed slot is not mistaken for the old one.
    auto* next = GameObject::Create("Next");
    // The old reference must stay null even though a live object may now occupy the same place.
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<GameObject>(next));
}

// Refs compare by the object they name while it lives, in either operand order, against Refs
// of a base type, raw pointers (as std::find does) and null; a destroyed object's Ref equals
// null and no longer its old pointer.
TEST(Lifecycle, RefComparesTheLiveObjectWithRefsPointersAndNull) {
    TestWorld test;
    Recorder* const first = test.Make<Recorder>("First");
    Recorder* second = test.Make<Recorder>("Second");
    Ref<Recorder> ref = first;
    // A reference to the base type, made from the same object, to be compared with the derived one
    // in both orders.
    Ref<Component> asBase = first;
    const Recorder* constFirst = first;
    EXPECT_TRUE(ref == first && first == ref && ref == constFirst && constFirst == ref);
    EXPECT_TRUE(ref != second && second != ref);
    EXPECT_TRUE(ref == asBase && asBase == ref && asBase == first);
    EXPECT_TRUE(ref == Ref<Recorder>(first) && ref != Ref<Recorder>(second));
    EXPECT_TRUE(ref != nullptr && nullptr != ref && Ref<Recorder>() == nullptr);
    std::vector<Ref<Recorder>> refs{second, first};
    // The list is {second, first}, so a search that matched any live reference would stop at 0
    // instead of 1.
    EXPECT_EQ(std::find(refs.begin(), refs.end(), first) - refs.begin(), 1);

    DestroyImmediate(first->gameObject());
    // Both references name the destroyed object, and both now count as null, so they still equal
    // each other across types.
    EXPECT_TRUE(ref == nullptr && ref == Ref<Recorder>() && ref == asBase);
    EXPECT_TRUE(ref != first) << "a destroyed object's Ref no longer matches its pointer";
    // Index 0 still names a living object, so the search for null must pass over it and stop at 1.
    EXPECT_EQ(std::find(refs.begin(), refs.end(), nullptr) - refs.begin(), 1);
}

TEST(Lifecycle, DestroyImmediateRunsDisableAndDestroyAtOnceAndChildrenGoToo) {
    TestWorld test;
    auto* parent = test.Make<Recorder>("Parent");
    auto* child = test.Make<Recorder>("Child", parent->transform());
    Ref<Recorder> childRef = child;
    Calls().clear();
    DestroyImmediate(parent->gameObject());
    // Two passes over the tree, parent before child in each: every OnDisable comes before the
    // first OnDestroy. No step is taken, so all of it happens inside the call.
    EXPECT_EQ(Calls(), (Strings{"Parent:OnDisable", "Child:OnDisable", "Parent:OnDestroy",
                                "Child:OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST(Lifecycle, DestroyInsideOnDestroyIsHandledInTheSameFrame) {
    TestWorld test;
    auto* first = test.Make<Recorder>("First");
    auto* second = test.Make<Recorder>("Second");
    Ref<Recorder> secondRef = second;
    // Asks for the second destruction while the first is being carried out at the end of the
    // frame. Only one step follows, so a request put off to the next frame would fail the check.
    first->onDestroy = [second](Recorder&) { Destroy(second->gameObject()); };
    Destroy(first->gameObject());
    test.Step();
    EXPECT_FALSE(secondRef);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    TestWorld test;
    auto* recorder = test.Make<Recorder>("Host");
    // Fetched before the component is destroyed, since the recorder pointer must not be used after
    // the step.
    GameObject* host = recorder->gameObject();
    Ref<Recorder> ref = recorder;
    // Passing the component, not its game object, limits the destruction to that component.
    Destroy(recorder);
    test.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(host->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("Host"), host);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    TestWorld test;
    Ref<GameObject> object = GameObject::Create("Later");
    Destroy(object.get(), 0.5f);
    // The delay is 0.5 s: the object must live at 0.4 s and be gone at 0.4 + 0.2 = 0.6 s. The
    // margin of 0.1 s on each side keeps frame length and rounding from deciding the result.
    test.Simulate(0.4f);
    EXPECT_TRUE(object);
    test.Simulate(0.2f);
    EXPECT_FALSE(object);
}

TEST(Lifecycle, DeactivatingInsideAwakeStopsTheRestOfTheTree) {
    TestWorld test;
    auto* root = GameObject::Create("Root");
    root->SetActive(false);
    auto* first = root->AddComponent<Recorder>();
    // Works for Awake as well because the inactive root has held the calls back. On an active
    // object they would be logged under the name Root.
    first->label = "First";
    auto* child = GameObject::Create("Child", root->transform());
    child->AddComponent<Recorder>();
    // Runs while the activation is still on its way through the tree, before it gets to the child.
    first->onAwake = [child](Recorder&) { child->SetActive(false); };
    root->SetActive(true);
    // Root itself stays active, so First still gets its OnEnable. The child's recorder gets
    // nothing, not even Awake.
    EXPECT_EQ(Calls(), (Strings{"First:Awake", "First:OnEnable"}));
}

TEST(Lifecycle, QuitReachesEveryAwakeBehaviourOnce) {
    TestWorld test;
    test.Make<Recorder>("A");
    int quitting = 0;
    test.world().quitting.Add([&] { ++quitting; });
    Calls().clear();
    test.world().Quit();
    // The repeated call must change nothing: the behaviour's call and the quitting event are each
    // expected once.
    test.world().Quit();
    EXPECT_EQ(Calls(), (Strings{"A:OnApplicationQuit"}));
    EXPECT_EQ(quitting, 1);
}

TEST(Lifecycle, FindSeesActiveObjectsOnly) {
    TestWorld test;
    auto* shown = test.Make<Recorder>("Shown");
    auto* hidden = test.Make<Recorder>("Hidden");
    hidden->gameObject()->SetActive(false);
    GameObject::Create("Leaf", shown->transform());
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // A slash makes the name a path from parent to child, so the reversed path below finds
    // nothing.
    EXPECT_EQ(GameObject::Find("Shown/Leaf")->name, "Leaf");
    EXPECT_EQ(GameObject::Find("Leaf/Shown"), nullptr);
    // The search by type also leaves out the inactive object: two recorders exist and one is
    // returned.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Recorder>(), shown);
}

/*
 * Covers building object trees from JSON scenes and templates, cloning live objects, and calling
 * methods by name from data. Scene tests write a file, load it at once or through SceneManager
 * over several frames, then check objects, references and the recorded lifecycle calls. Refused
 * files must leave the running scene as it was and log one exact error. Instantiate tests follow
 * references into the copies, and the last tests fire event lists. NestedObjects, Kept and
 * Repeated build the long inputs and messages.
 */
#include "platform/core/EventList.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using testing_support::Calls;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// Root refers to Leaf, which comes later in the file, and Leaf refers back to Root, so ids can
// only be resolved once all objects exist. Leaf is inactive, to show that its Awake is held back.
const char* kScene = R"({ "objects": [
  { "name": "Root", "id": "root", "tag": "Player",
    "transform": { "position": [1, 2, 3], "euler": [0, 90, 0] },
    "components": [ { "type": "Recorder", "label": "root", "other": "#leaf",
                      "otherRecorder": "#leaf" } ],
    "children": [ { "name": "Leaf", "id": "leaf", "active": false,
                    "components": [ { "type": "Recorder", "label": "leaf", "other": "#root" } ] } ] },
  { "name": "Second", "components": [ { "type": "Recorder", "label": "second", "counter": 7 } ] }
] })";

} // namespace

TEST(SceneLoader, LoadsObjectsFieldsAndReferences) {
    TestWorld test;
    test.WriteContent("scenes/level.json", kScene);
    // The plain name "level" stands for scenes/level.json, and it is also the name the active
    // scene reports.
    ASSERT_TRUE(test.world().LoadSceneNow("level"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "level");

    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Player");
    EXPECT_NEAR(root->transform()->position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(root->transform()->eulerAngles().y, 90.0f, 1e-3f);
    auto* recorder = root->GetComponent<Recorder>();
    GameObject* leaf = root->transform()->GetChild(0)->gameObject();
    // Both fields hold "#leaf" in the file. The type of the field decides the result: other gets
    // the game object, otherRecorder gets the Recorder on it.
    EXPECT_EQ(recorder->other.get(), leaf);
    EXPECT_EQ(recorder->otherRecorder.get(), leaf->GetComponent<Recorder>());
    EXPECT_EQ(leaf->GetComponent<Recorder>()->other.get(), root);
    EXPECT_FALSE(leaf->activeSelf());
    EXPECT_EQ(GameObject::Find("Second")->GetComponent<Recorder>()->counter, 7);
    // Awake runs in file order, after the whole scene is built; the inactive leaf sleeps.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"root:Awake", "root:OnEnable", "second:Awake",
                                                 "second:OnEnable"}));
}

TEST(SceneLoader, SceneLoadAtFrameEndReplacesTheSceneButKeepsDontDestroyObjects) {
    TestWorld test;
    test.WriteContent("scenes/level.json", kScene);
    test.WriteContent("scenes/empty.json", R"({"objects": []})");
    auto* keeper = test.Make<Recorder>("Keeper");
    DontDestroyOnLoad(keeper->gameObject());
    auto* dropped = test.Make<Recorder>("Dropped");
    // A Ref turns false once its target is destroyed, so it can be tested after the scene change,
    // when the raw pointer may no longer be used.
    Ref<Recorder> droppedRef = dropped;

    SceneManager::LoadScene("level");
    EXPECT_TRUE(droppedRef) << "the load waits for the end of the frame";
    // Progress has three meanings in this test: 0 while the load is waiting, above 0 once objects
    // are built, and below 0 when no load is running.
    EXPECT_EQ(test.world().sceneLoadProgress(), 0);
    // Two frames draw the loading screen before the objects are built, one more with the
    // progress made before the scene is replaced.
    test.Step();
    EXPECT_TRUE(droppedRef);
    EXPECT_EQ(test.world().sceneLoadProgress(), 0);
    test.Step();
    EXPECT_TRUE(droppedRef) << "built aside, not yet in place";
    EXPECT_GT(test.world().sceneLoadProgress(), 0);
    // Objects built aside stay hidden from Find until the swap, so running code cannot pick up
    // half of the next scene.
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
    test.Step();
    EXPECT_FALSE(droppedRef);
    EXPECT_LT(test.world().sceneLoadProgress(), 0) << "no load under way";
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    // DontDestroyOnLoad puts the object into a separate scene, which is why replacing the active
    // one does not touch it.
    EXPECT_EQ(keeper->gameObject()->scene(), &test.world().dontDestroyScene());
}

TEST(SceneLoader, ARefusedSceneLoadEndsAndLeavesTheRunningScene) {
    TestWorld test;
    // The name is a number instead of a string, so the file is valid JSON but not a valid scene.
    test.WriteContent("scenes/broken.json", R"({"objects": [ {"name": 3} ]})");
    Ref<Recorder> kept = test.Make<Recorder>("Kept");
    SceneManager::LoadScene("broken");
    // A good load takes three steps, as the test above shows. Four leave one to spare, so a
    // refused load that never ended would show up as progress of 0 or more.
    for (int frame = 0; frame < 4; ++frame)
        test.Step();
    EXPECT_TRUE(kept);
    EXPECT_LT(test.world().sceneLoadProgress(), 0) << "the refused load is over";
    EXPECT_EQ(TestWorld::Errors().size(), 1u) << "one line says why";
}

// Each broken file is refused whole, with one line naming file, object path and field.
struct BadFile {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits, without spaces.
    const char* name;
    // Only the pointer is stored, so the text must live as long as the test parameters do.
    // Literals do by nature; text put together at run time goes through Kept.
    const char* text;
    const char* expectedError;
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadFile> {};

namespace {

/// An object entry named A with `levels` levels of children below it.
std::string NestedObjects(int levels) {
    // The result is one object deeper than the argument: 1 gives an A holding one A, and 65 gives
    // 66 nested objects. Each level of children adds an array and an object to the JSON depth.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "A", "children": [)";
    text += R"({"name": "A"})";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text;
}

/// Text kept for the life of the test run, for the cases' plain-character fields.
const char* Kept(std::string text) {
    // Each string has its own heap block. When the vector grows it moves the pointers and not the
    // strings, so character pointers handed out earlier stay valid; short strings stored directly
    // in the vector could move. Being local, the vector is also ready on first use, while the test
    // parameters are still being set up.
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(std::move(text)));
    return kept.back()->c_str();
}

// The separator goes between parts and not after the last: "A", 3 and "/" give "A/A/A".
std::string Repeated(const std::string& part, int times, const std::string& between) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i ? between : "") + part;
    return text;
}

} // namespace

TEST_P(SceneLoaderErrors, RefusesTheWholeFileAndKeepsTheRunningScene) {
    const BadFile& bad = GetParam();
    TestWorld test;
    test.WriteContent("scenes/good.json", R"({"objects": [{"name": "Survivor"}]})");
    // A scene has to be running first, otherwise there would be nothing to show that a refused
    // load leaves it untouched.
    ASSERT_TRUE(test.world().LoadSceneNow("good"));
    test.WriteContent("scenes/bad.json", bad.text);
    size_t objectsBefore = test.world().objects().size();

    EXPECT_FALSE(test.world().LoadSceneNow("bad"));
    auto errors = TestWorld::Errors();
    // Exactly one error is allowed, so the loader must stop at the first fault and not report the
    // same file again further up.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], bad.expectedError);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "good");
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    // The count covers the whole world, so it also catches objects left behind that Find would not
    // show.
    EXPECT_EQ(test.world().objects().size(), objectsBefore) << "nothing half-built stays";
    EXPECT_TRUE(Calls().empty()) << "no lifecycle call ran on the refused objects";
}

// Paths such as A/B name the object by its parents. The layer and argument value 4294967296 is
// 2^32, which cut to 32 bits would become 0 and pass unnoticed. NotJson ends after 23 characters,
// hence column 24. ObjectsTooDeep nests 66 objects: the 65th is the first past the limit of 64, so
// the message lists 65 names. Its JSON depth is only 133, below the parser's 256, so the object
// limit is the one that answers.
INSTANTIATE_TEST_SUITE_P(
    Files, SceneLoaderErrors,
    ::testing::Values(
        BadFile{
            "UnknownComponent",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "scenes/bad.json: A/B: unknown component type \"Nope\""},
        BadFile{
            "UnknownField",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
            "scenes/bad.json: A: Recorder has no field \"colour\""},
        BadFile{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "counter": "many"}]}]})",
            "scenes/bad.json: A: Recorder.counter: expected a whole number, got \"many\""},
        BadFile{
            "DanglingId",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "#ghost"}]}]})",
            "scenes/bad.json: A: Recorder.other: dangling reference #ghost"},
        BadFile{
            "MissingComponentOnTarget",
            R"({"objects": [{"name": "A", "id": "a", "children": [{"name": "B", "components": [{"type": "Recorder", "otherRecorder": "#a"}]}]}]})",
            "scenes/bad.json: A/B: Recorder.otherRecorder: #a has no Recorder"},
        BadFile{"NotJson", R"({"objects": [ {"name": )",
                "Cannot load scene scenes/bad.json: scenes/bad.json: not valid JSON: "
                "[json.exception.parse_error.101] parse error at line 1, column 24: syntax error "
                "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"BadTransform",
                R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
                "scenes/bad.json: A: transform.position: expected an array of numbers, got [1,2]"},
        BadFile{
            "BoundCallToUnknownMethod",
            R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Recorder", "onCount": [{"target": "#a", "component": "Recorder", "method": "Explode"}]}]}]})",
            "scenes/bad.json: A: Recorder.onCount: [0]: Recorder has no method \"Explode\""},
        BadFile{"UnknownKey", R"({"objects": [{"name": "A", "colour": "red"}]})",
                "scenes/bad.json: A: unknown key \"colour\""},
        BadFile{
            "IntOutOfRange",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "counter": 1e10}]}]})",
            "scenes/bad.json: A: Recorder.counter: value 10000000000.0 is out of range for "
            "int32 (-2147483648 to 2147483647)"},
        BadFile{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "scenes/bad.json: A: \"layer\": value 4294967296 is out of range for int32 "
                "(-2147483648 to 2147483647)"},
        BadFile{
            "CallArgumentOutOfRange",
            R"({"objects": [{"name": "A", "id": "a", "components": [{"type": "Recorder", "onCount": [{"target": "#a", "component": "Recorder", "method": "Add", "argument": 4294967296}]}]}]})",
            "scenes/bad.json: A: Recorder.onCount: [0]: argument: value 4294967296 is out of "
            "range for int32 (-2147483648 to 2147483647)"},
        BadFile{"FloatOutOfRange",
                R"({"objects": [{"name": "A", "transform": {"position": [0, 1e300, 0]}}]})",
                "scenes/bad.json: A: transform.position: [1]: value 1e+300 is out of range for "
                "float"},
        BadFile{"JsonTooDeep",
                Kept(R"({"objects": [)" + std::string(10000, '[') + std::string(10000, ']') + "]}"),
                "Cannot load scene scenes/bad.json: scenes/bad.json: nested deeper than 256 "
                "arrays and objects"},
        BadFile{"ObjectsTooDeep", Kept(R"({"objects": [)" + NestedObjects(65) + "]}"),
                Kept("scenes/bad.json: " + Repeated("A", 65, "/") +
                     ": objects are nested deeper than 64 levels")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoader, MissingSceneIsAClearErrorAndNoCrash) {
    TestWorld test;
    EXPECT_FALSE(test.world().LoadSceneNow("nowhere"));
    auto errors = TestWorld::Errors();
    ASSERT_EQ(errors.size(), 1u);
    // Only the path is looked for, which leaves the rest of the wording free to change.
    EXPECT_NE(errors[0].find("scenes/nowhere.json"), std::string::npos) << errors[0];
}

TEST(Instantiate, TemplateCopiesGetTheirOwnInternalReferences) {
    TestWorld test;
    test.WriteContent("templates/pair.json", R"({ "name": "Pair", "id": "pair",
        "components": [ { "type": "Recorder", "label": "pair", "other": "#part" } ],
        "children": [ { "name": "Part", "id": "part",
                        "components": [ { "type": "Recorder", "label": "part", "otherRecorder": "#pair" } ] } ] })");
    Template* source = Resources::LoadTemplate("templates/pair.json");
    ASSERT_NE(source, nullptr);
    // The template is built twice because a single copy could not show the mistake this guards
    // against: ids resolved once and shared, leaving the second Pair pointing at the first one's
    // Part.
    GameObject* first = Instantiate(*source);
    GameObject* second = Instantiate(*source);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Pair(Clone)");
    auto* firstPart = first->transform()->GetChild(0)->gameObject();
    auto* secondPart = second->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(first->GetComponent<Recorder>()->other.get(), firstPart);
    EXPECT_EQ(second->GetComponent<Recorder>()->other.get(), secondPart);
    // The reference from child to parent is checked in the second copy, where a link to the first
    // tree would show.
    EXPECT_EQ(secondPart->GetComponent<Recorder>()->otherRecorder.get(),
              second->GetComponent<Recorder>());
}

// Unlike a template, the source here is a live tree holding direct references and no ids. A target
// inside the copied tree must be swapped for its copy, and a target outside must be kept as it is.
TEST(Instantiate, CloneRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    TestWorld test;
    auto* outside = GameObject::Create("Outside");
    auto* root = test.Make<Recorder>("Root");
    root->label = "root";
    root->counter = 3;
    auto* part = test.Make<Recorder>("Part", root->transform());
    // These links cover the cases: root to child as object and as component, child back to root,
    // and child to an object outside the tree.
    root->other = part->gameObject();
    root->otherRecorder = part;
    part->other = outside;
    part->otherRecorder = root;
    root->transform()->SetPosition({5, 0, 0});

    GameObject* copy = Instantiate(*root->gameObject());
    auto* copyRoot = copy->GetComponent<Recorder>();
    auto* copyPart = copy->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(copy->name, "Root(Clone)");
    EXPECT_EQ(copyRoot->counter, 3);
    EXPECT_EQ(copyRoot->other.get(), copyPart->gameObject());
    EXPECT_EQ(copyRoot->otherRecorder.get(), copyPart);
    EXPECT_EQ(copyPart->otherRecorder.get(), copyRoot);
    EXPECT_EQ(copyPart->other.get(), outside) << "a reference out of the tree is kept";
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-6f);

    // Copying a component returns the copy's matching component.
    Recorder* partCopy = Instantiate(*part);
    EXPECT_EQ(partCopy->gameObject()->name, "Part(Clone)");
    // This time only Part is copied, so Root lies outside the copied tree and the reference stays
    // on the original.
    EXPECT_EQ(partCopy->otherRecorder.get(), root);
}

TEST(Instantiate, NestedTemplatesWithOverridesAndSelfInclusion) {
    TestWorld test;
    test.WriteContent(
        "templates/wheel.json",
        R"({ "name": "Wheel", "components": [ { "type": "Recorder", "counter": 1 } ] })");
    // The including file may rename the nested template, give it an id and set fields on its
    // components. Left raises the counter to 5 while Right keeps the 1 from wheel.json, so an
    // override must not leak into the template itself. The id "left" belongs to the including
    // file, and Cart's own Recorder refers to it.
    test.WriteContent("templates/cart.json", R"({ "name": "Cart", "children": [
        { "template": "templates/wheel.json", "name": "Left", "id": "left",
          "transform": { "position": [-1, 0, 0] },
          "components": [ { "type": "Recorder", "counter": 5 } ] },
        { "template": "templates/wheel.json", "name": "Right" } ],
      "components": [ { "type": "Recorder", "other": "#left" } ] })");
    test.WriteContent(
        "templates/loop.json",
        R"({ "name": "Loop", "children": [ { "template": "templates/loop.json" } ] })");

    GameObject* cart = Instantiate(*Resources::LoadTemplate("templates/cart.json"));
    ASSERT_NE(cart, nullptr);
    Transform* left = cart->transform()->Find("Left");
    ASSERT_NE(left, nullptr);
    // The entry has the same type as a component already in the template, so it must change that
    // one. A second Recorder would mean it had been added as new.
    EXPECT_EQ(left->GetComponents<Recorder>().size(), 1u) << "an override sets, it does not add";
    EXPECT_EQ(left->GetComponent<Recorder>()->counter, 5);
    EXPECT_EQ(cart->transform()->Find("Right")->GetComponent<Recorder>()->counter, 1);
    EXPECT_EQ(cart->GetComponent<Recorder>()->other.get(), left->gameObject());

    // The file can be loaded, as reading a template does not build it. The loop comes to light
    // while the tree is being built, and must end in one error instead of endless nesting.
    EXPECT_EQ(Instantiate(*Resources::LoadTemplate("templates/loop.json")), nullptr);
    ASSERT_EQ(TestWorld::Errors().size(), 1u);
    EXPECT_EQ(TestWorld::Errors()[0], "templates/loop.json: template includes itself");
}

// The nesting limit counts every level of the tree being built, across the templates it uses.
TEST(Instantiate, ObjectNestingIsLimitedAcrossTemplates) {
    TestWorld test;
    // This makes 41 levels. Under Low they come to 42, which fits. Under the 30 outer levels of
    // the high file they come to 71, so the limit of 64 is passed inside the tower although each
    // file is well below it alone.
    test.WriteContent("templates/tower.json", NestedObjects(40));
    test.WriteContent("templates/low.json",
                      R"({"name": "Low", "children": [{"template": "templates/tower.json"}]})");
    std::string high = NestedObjects(30);
    const std::string leaf = R"({"name": "A"})";
    // The outer objects go on with "children" after the name, so the closed form of the leaf
    // matches only the innermost object, and that one is replaced by the template.
    high.replace(high.find(leaf), leaf.size(), R"({"template": "templates/tower.json"})");
    test.WriteContent("templates/high.json", high);

    Template* low = Resources::LoadTemplate("templates/low.json");
    Template* tooHigh = Resources::LoadTemplate("templates/high.json");
    ASSERT_TRUE(low && tooHigh);
    EXPECT_NE(Instantiate(*low), nullptr);
    EXPECT_TRUE(TestWorld::Errors().empty());
    EXPECT_EQ(Instantiate(*tooHigh), nullptr);
    ASSERT_EQ(TestWorld::Errors().size(), 1u);
    // The error starts from the file where the limit was crossed, which is the included tower and
    // not the file being instantiated.
    EXPECT_NE(TestWorld::Errors()[0].find("templates/tower.json: "), std::string::npos)
        << TestWorld::Errors()[0];
    EXPECT_NE(TestWorld::Errors()[0].find(": objects are nested deeper than 64 levels"),
              std::string::npos)
        << TestWorld::Errors()[0];
}

TEST(Reflection, BoundCallsFromSceneDataReachTheirTargets) {
    TestWorld test;
    // The lamp is defined after the button that refers to it. Naming "GameObject" as the component
    // aims a call at the object itself, as there is no component to look up for SetActive.
    test.WriteContent("scenes/calls.json", R"({"objects": [
        {"name": "Button", "components": [{"type": "Recorder", "onCount": [
            {"target": "#lamp", "component": "Recorder", "method": "Add", "argument": 3},
            {"target": "#lamp", "component": "GameObject", "method": "SetActive", "argument": false}]}]},
        {"name": "Lamp", "id": "lamp", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(test.world().LoadSceneNow("calls"));
    GameObject* lamp = GameObject::Find("Lamp");
    // Counting on the button fires its onCount list, so this single call must deliver both
    // entries: 3 added to the lamp's counter, and the lamp switched off.
    GameObject::Find("Button")->GetComponent<Recorder>()->Count();
    EXPECT_EQ(lamp->GetComponent<Recorder>()->counter, 3);
    EXPECT_FALSE(lamp->activeSelf());
}

TEST(Reflection, BoundCallsByNameWithArguments) {
    TestWorld test;
    auto* target = test.Make<Recorder>("Target");
    EventList list;
    // The calls are built in code here instead of being read from a file. Add brings 4 and Count
    // brings 1, which gives the 5 expected below; the empty argument suits a method that takes
    // none.
    list.calls.push_back({target->gameObject(), "Recorder", "Add", Argument(4)});
    list.calls.push_back({target->gameObject(), "Recorder", "Count", {}});
    int listened = 0;
    list.AddListener([&] { ++listened; });
    list.Invoke();
    EXPECT_EQ(target->counter, 5);
    EXPECT_EQ(listened, 1);

    // A call whose target is gone is skipped quietly.
    Destroy(target->gameObject());
    // Runs a frame between the destruction and the second Invoke, so the list meets a target that
    // is already gone.
    test.Step();
    list.Invoke();
    EXPECT_TRUE(TestWorld::Errors().empty());
}

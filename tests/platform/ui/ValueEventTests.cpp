/*
 * Checks how calls bound in a scene file get their argument when an event fires. Each test writes
 * a small scene in which one object's event calls methods of a Recorder on another, then loads it.
 * A value event passes its own value to a bound call that gives no argument, while a plain event
 * has none to pass, so there the same call makes the load fail.
 */
#include "platform/core/Scene.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

/// A toggle and a recorder; `calls` are the bound calls of the field named `field`.
std::string SceneWith(const char* component, const char* field, const char* calls) {
    // The pieces are pasted in unescaped, so `calls` must be valid JSON: one call object or
    // several separated by commas. Calls reach the recorder as "#lamp", its id, and it is listed
    // after the control that refers to it.
    return std::string(R"({"objects": [{"name": "Control", "components": [{"type": ")") +
           component + R"(", ")" + field + R"(": [)" + calls +
           R"(]}]}, {"name": "Lamp", "id": "lamp", "components": [{"type": "Recorder"}]}]})";
}

} // namespace

TEST(ValueEvent, BoundCallsWithoutAnArgumentReceiveTheValueOthersKeepTheirOwn) {
    TestWorld test;
    test.WriteContent("scenes/toggle.json",
                      SceneWith("Toggle", "onValueChanged",
                                R"({"target": "#lamp", "component": "Recorder", "method": "Add"},
                               {"target": "#lamp", "component": "Recorder", "method": "Add",
                                "argument": 10},
                               {"target": "#lamp", "component": "Recorder", "method": "Count"})"));
    ASSERT_TRUE(test.world().LoadSceneNow("toggle"));
    auto* lamp = GameObject::Find("Lamp")->GetComponent<Recorder>();
    auto* toggle = GameObject::Find("Control")->GetComponent<Toggle>();
    int listened = 0;
    // Adding 1 for true and 100 for false lets the sum tell which values arrived: 101 at the end
    // means one of each.
    toggle->onValueChanged.AddListener([&](bool value) { listened += value ? 1 : 100; });

    toggle->SetIsOn(true); // Add(true as 1), Add(10), Count() adds 1
    EXPECT_EQ(lamp->counter, 12);
    EXPECT_EQ(listened, 1);
    // The counter goes from 12 to 23, as this round adds 0 + 10 + 1.
    toggle->SetIsOn(false); // Add(false as 0), Add(10), Count() adds 1
    EXPECT_EQ(lamp->counter, 23);
    EXPECT_EQ(listened, 101);
}

// The mismatch is found while loading, before any event is raised, and the load as a whole returns
// false.
TEST(ValueEvent, APlainEventListStillWantsTheArgumentItsMethodTakes) {
    TestWorld test;
    const char* call = R"({"target": "#lamp", "component": "Recorder", "method": "Add"})";
    test.WriteContent("scenes/plain.json", SceneWith("Recorder", "onCount", call));
    EXPECT_FALSE(test.world().LoadSceneNow("plain"));
    // Has to stop the test when it fails, because back() on an empty list is undefined.
    ASSERT_FALSE(TestWorld::Errors().empty());
    EXPECT_NE(TestWorld::Errors().back().find("the argument does not fit Recorder.Add"),
              std::string::npos)
        << TestWorld::Errors().back();

    // An explicit null is not a missing argument, in a value event too.
    test.WriteContent("scenes/null.json",
                      SceneWith("Toggle", "onValueChanged",
                                R"({"target": "#lamp", "component": "Recorder", "method": "Add",
                                "argument": null})"));
    EXPECT_FALSE(test.world().LoadSceneNow("null"));
    ASSERT_FALSE(TestWorld::Errors().empty());
    EXPECT_NE(TestWorld::Errors().back().find("the argument does not fit Recorder.Add"),
              std::string::npos)
        << TestWorld::Errors().back();
}

/*
 * Checks how a singleton manager is found, created, announced, parented and forgotten, and how
 * SafetyAction treats empty callbacks. Instance() does the resolving: it takes a manager from the
 * scene, adds one to an object carrying the full class name, or builds a new one, and stores the
 * result. IsAwake() reports on that stored result and does no lookup. Because the stored manager
 * and the events are static, each test starts its own TestWorld before touching them and relies on
 * a new world starting with nothing stored. Scene objects, content files and listeners must be in
 * place before the first Instance() call, since that call settles the outcome.
 */
#include "base/SafetyAction.h"
#include "base/Singleton.h"
#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::TestWorld;

namespace Construction {

// Carries no template attribute, so Instance() takes the lookup and plain creation paths with it.
class ProbeManager : public Singleton<ProbeManager> {
    GW_OBJECT(ProbeManager, Singleton<ProbeManager>)
};
GW_REFLECT(ProbeManager) {}

class TemplatedManager : public Singleton<TemplatedManager> {
    GW_OBJECT(TemplatedManager, Singleton<TemplatedManager>)
public:
    // Matches the content file templates/Managers/Templated.json that the template test writes, so
    // the path here and the one there must change together.
    static inline const TemplateAttribute templateAttribute{"Managers/Templated"};
    // Starts at 0, so the 7 read back in the template test can only have come from the template's
    // data.
    int fromTemplate = 0;
};
// The reflected name has to equal the JSON key "fromTemplate" for the value to reach the member.
GW_REFLECT(TemplatedManager) { t.Field("fromTemplate", &TemplatedManager::fromTemplate); }

class ParentedManager : public Singleton<ParentedManager> {
    GW_OBJECT(ParentedManager, Singleton<ParentedManager>)
public:
    // Gives the tests a way into the inherited SetParent, with a name or with null.
    void MoveUnder(const char* name) { SetParent(name); }
};
GW_REFLECT(ParentedManager) {}

} // namespace Construction

using namespace Construction;
using platform::GameObject;

TEST(Singleton, AbsentManagerIsCreatedOnceUnderItsFullName) {
    TestWorld test;
    EXPECT_FALSE(ProbeManager::IsAwake());
    ProbeManager* first = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Construction.ProbeManager");
    // Creation must attach the behaviour a single time, not once per lookup step.
    EXPECT_EQ(first->gameObject()->GetComponents<ProbeManager>().size(), 1u);
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_TRUE(ProbeManager::IsAwake());
}

TEST(Singleton, ObjectNamedAfterTheClassGetsTheBehaviourAdded) {
    // Instantiated templates carry the "(Clone)" suffix, as "Built(Clone)" does further down, so
    // both spellings must match. Each name gets its own world; otherwise the manager stored in the
    // first pass would answer in the second.
    for (const char* name : {"Construction.ProbeManager", "Construction.ProbeManager(Clone)"}) {
        TestWorld test;
        GameObject* holder = GameObject::Create(name);
        ProbeManager* manager = ProbeManager::Instance();
        EXPECT_EQ(manager->gameObject(), holder) << name;
        // A total of one object means the behaviour went onto holder and nothing was created
        // beside it.
        EXPECT_EQ(test.world().objects().size(), 1u) << "no new object for " << name;
    }
}

TEST(Singleton, IsAwakeStaysFalseUntilTheFirstReadEvenWithTheManagerInTheScene) {
    TestWorld test;
    auto* placed = test.Make<ProbeManager>("Placed");
    // The component already exists here, but nothing has called Instance(), so nothing is stored
    // yet.
    EXPECT_FALSE(ProbeManager::IsAwake());
    EXPECT_EQ(ProbeManager::Instance(), placed);
    EXPECT_TRUE(ProbeManager::IsAwake());
}

TEST(Singleton, DuplicatesLogAndThrowAndKeepTheFirst) {
    TestWorld test;
    auto* first = test.Make<ProbeManager>("First");
    test.Make<ProbeManager>("Second");
    // The message is compared too, so the exception is caught by hand. FAIL() returns from the
    // test if nothing is thrown.
    try {
        ProbeManager::Instance();
        FAIL() << "expected the duplicate exception";
    } catch (const SingletonException& error) {
        EXPECT_STREQ(error.what(), "Too many (2) prefab singletons of type: ProbeManager");
    }
    EXPECT_TRUE(
        TestWorld::Logged(platform::LogLevel::Error, "Singleton: there are 2 of ProbeManager"));
    // The first manager is stored before the exception leaves Instance(). The next call returns it
    // without counting again, which would throw once more because "Second" is still in the scene.
    EXPECT_TRUE(ProbeManager::IsAwake());
    EXPECT_EQ(ProbeManager::Instance(), first) << "the first found stays stored";
}

TEST(Singleton, ADuplicateFoundDuringAFrameEndsThatCallOnlyAndTheGameGoesOn) {
    TestWorld test;
    test.Make<ProbeManager>("First");
    test.Make<ProbeManager>("Second"); // a mis-authored scene
    auto* reader = test.Make<testing_support::Recorder>("Reader");
    // Set only after Instance() returns, so it stays false if the exception cuts the callback
    // short.
    bool readerWentOn = false;
    reader->onUpdate = [&](testing_support::Recorder&) {
        ProbeManager::Instance();
        readerWentOn = true;
    };
    test.Make<testing_support::Recorder>("After");
    // Drops calls recorded during setup, so an "After:Update" entry found later must come from the
    // step below.
    testing_support::Calls().clear();
    EXPECT_NO_THROW(test.Step());
    EXPECT_FALSE(readerWentOn) << "the exception ends the calling operation";
    EXPECT_TRUE(
        TestWorld::Logged(platform::LogLevel::Error, "Singleton: there are 2 of ProbeManager"));
    // The frame loop catches the exception per component and logs the object's name, its type and
    // the original message.
    EXPECT_TRUE(TestWorld::Logged(platform::LogLevel::Error,
                                  "Exception in Update of Reader (Recorder): Too many (2) prefab "
                                  "singletons of type: ProbeManager"));
    // "After" still gets its update in the same frame, so one failing component does not stop the
    // others.
    const auto& calls = testing_support::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "After:Update"), calls.end());
}

TEST(Singleton, DestroyedManagerCountsAsNone) {
    TestWorld test;
    ProbeManager* first = ProbeManager::Instance();
    first->CloseWindowAndDestroy();
    // Stepping a frame lets the destruction take effect before the stored manager is checked.
    test.Step();
    EXPECT_FALSE(ProbeManager::IsAwake());
    ProbeManager* second = ProbeManager::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(ProbeManager::IsAwake());
}

TEST(Singleton, ApplicationQuitForgetsTheManager) {
    TestWorld test;
    ProbeManager::Instance();
    test.world().Quit();
    EXPECT_FALSE(ProbeManager::IsAwake());
}

TEST(Singleton, EventsFollowEnableAndDisableInOrder) {
    TestWorld test;
    std::vector<std::string> raised;
    // Two separate events differ only in the case of their first letter: onActivated also passes
    // the type, OnActivated passes just the flag. Both are subscribed before Instance(), because
    // creating the manager already raises the "on" pair.
    int typed = ProbeManager::onActivated.Add([&](bool enable, const platform::TypeInfo& type) {
        raised.push_back(std::string("typed ") + (enable ? "on " : "off ") + type.name);
    });
    int plain = ProbeManager::OnActivated.Add(
        [&](bool enable) { raised.push_back(std::string("plain ") + (enable ? "on" : "off")); });
    ProbeManager* manager = ProbeManager::Instance();
    manager->SetEnabled(false);
    // For each change the typed event comes before the plain one, so the order of the four entries
    // matters as well as their content.
    EXPECT_EQ(raised, (std::vector<std::string>{"typed on ProbeManager", "plain on",
                                                "typed off ProbeManager", "plain off"}));
    // The handlers refer to raised, which is destroyed before test is. Removing them here keeps a
    // later raise from writing into a dead vector.
    ProbeManager::onActivated.Remove(typed);
    ProbeManager::OnActivated.Remove(plain);
}

TEST(Singleton, ActivateWithAndWithoutParent) {
    TestWorld test;
    auto* manager = test.Make<ProbeManager>("Manager");
    manager->transform()->SetPosition({3, 0, 0});
    manager->gameObject()->SetActive(false);
    // An inactive manager is not found by type: Activate creates a fresh one, so activate a
    // manager that is found instead.
    manager->gameObject()->SetActive(true);
    EXPECT_EQ(ProbeManager::Activate(), manager);
    EXPECT_EQ(manager->transform()->parent(), nullptr) << "no parent: it stays where it is";

    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({1, 0, 0});
    ProbeManager::Activate(holder);
    // Activate reparents while keeping the world position: with the holder at x = 1 and the
    // manager at x = 3, the manager stays at 3, so its local x becomes 2.
    EXPECT_EQ(manager->transform()->parent(), holder->transform());
    EXPECT_NEAR(manager->transform()->position().x, 3.0f, 1e-5f) << "world position is kept";
}

TEST(Singleton, SetParentFindsOrCreatesTheParentAndIgnoresNull) {
    TestWorld test;
    ParentedManager* manager = ParentedManager::Instance();
    manager->transform()->SetLocalPosition({2, 0, 0});
    // A null name is ignored, so the manager remains a root object.
    manager->MoveUnder(nullptr);
    EXPECT_EQ(manager->transform()->parent(), nullptr);

    GameObject* managers = GameObject::Create("Managers");
    managers->transform()->SetPosition({10, 0, 0});
    manager->MoveUnder("Managers");
    EXPECT_EQ(manager->transform()->parent(), managers->transform());
    // Unlike Activate with a holder, SetParent keeps the local position: local x stays 2 under a
    // parent at x = 10, which moves the manager to world x = 12.
    EXPECT_NEAR(manager->transform()->localPosition().x, 2.0f, 1e-5f)
        << "the world position is not kept";

    // No object has this name yet, so SetParent has to create it before attaching the manager.
    manager->MoveUnder("Fresh");
    ASSERT_NE(GameObject::Find("Fresh"), nullptr);
    EXPECT_EQ(manager->transform()->parent()->gameObject()->name, "Fresh");
}

TEST(Singleton, TemplateAttributeBuildsFromTheTemplateOrFallsBackWithAnError) {
    {
        TestWorld test;
        test.WriteContent(
            "templates/Managers/Templated.json",
            R"({"name": "Built", "components": [{"type": "TemplatedManager", "fromTemplate": 7}]})");
        TemplatedManager* manager = TemplatedManager::Instance();
        EXPECT_EQ(manager->fromTemplate, 7);
        EXPECT_EQ(manager->gameObject()->name, "Built(Clone)");
    }
    {
        // This world gets no template file, so the attribute points at nothing. Instance() must
        // still deliver a manager, named after the class as in plain creation, and log one error.
        TestWorld test;
        TemplatedManager* manager = TemplatedManager::Instance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->gameObject()->name, "Construction.TemplatedManager");
        auto errors = TestWorld::Errors();
        ASSERT_EQ(errors.size(), 1u);
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // rest of the message open.
        EXPECT_EQ(errors[0].rfind(
                      "could not instantiate prefab even though prefab attribute was set: ", 0),
                  0u)
            << errors[0];
    }
}

TEST(SafetyAction, InvokesOnlyWhenSet) {
    // Calling an empty std::function throws std::bad_function_call, so the no-throw checks show
    // that SafeInvoke tests for a target first.
    std::function<void()> none;
    std::function<void(int)> one;
    std::function<void(int, const std::string&)> two;
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(none));
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(one, 1));
    EXPECT_NO_THROW(SafetyAction::SafeInvoke(two, 1, std::string("x")));

    std::string seen;
    none = [&] { seen += "0"; };
    one = [&](int a) { seen += std::to_string(a); };
    two = [&](int a, const std::string& b) { seen += std::to_string(a) + b; };
    SafetyAction::SafeInvoke(none);
    SafetyAction::SafeInvoke(one, 1);
    SafetyAction::SafeInvoke(two, 2, std::string("b"));
    // The calls append "0", then "1", then "2" joined with "b", which also shows that the
    // arguments arrive unchanged.
    EXPECT_EQ(seen, "012b");
}

TEST(Singleton, QuitThroughTheApplicationForgetsTheManagerAndEndsTheLoop) {
    TestWorld test;
    ProbeManager::Instance();
    // Goes through the static Application call instead of the world's own Quit(), and must reach
    // the same world: the manager is forgotten and the quit request is recorded.
    platform::Application::Quit();
    EXPECT_FALSE(ProbeManager::IsAwake());
    EXPECT_TRUE(test.world().quitRequested());
}

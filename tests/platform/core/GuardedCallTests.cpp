// An exception thrown by game code ends the call it was thrown in, is logged with the object's
// name, and the engine goes on with the next behaviour: one faulty behaviour never ends the
// frame, and with it the game.
#include "platform/core/EventList.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Tween.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace platform;
using testing_support::Calls;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

/// Throws from the lifecycle call named in throwIn, and from Throw.
class Thrower : public Behaviour {
    GW_OBJECT(Thrower, Behaviour)
public:
    std::string throwIn;
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void Update() override { Maybe("Update"); }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void OnApplicationQuit() override { Maybe("OnApplicationQuit"); }
    void Throw() { throw std::runtime_error("boom"); }

private:
    // Compares text, not pointers, since throwIn is a std::string. While it is empty it matches no
    // call, and the behaviour throws only through Throw.
    void Maybe(const char* call) {
        if (throwIn == call) throw std::runtime_error("boom");
    }
};

// The delayed call and the bound call in the tests below ask for the method by this string, so the
// two must stay the same.
GW_REFLECT(Thrower) { t.Method("Throw", &Thrower::Throw); }

bool Called(const std::string& call) {
    return std::find(Calls().begin(), Calls().end(), call) != Calls().end();
}

// Suspends once before it throws, so the exception comes while the engine is resuming the routine
// in a later frame, not inside StartCoroutine.
Routine ThrowNextFrame() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

// The flag is set only if control comes back from the inner routine, which tells a failure that
// ends the outer routine from one that is swallowed.
Routine AwaitThrowing(bool& afterInner) {
    co_await ThrowNextFrame();
    afterInner = true;
}

} // namespace

TEST(GuardedCall, AThrowingLifecycleCallEndsOnlyItselfAndTheNextBehaviourRuns) {
    // How each call is brought about, on a parent holding the thrower and, after it, a
    // recorder that must still get the same call.
    enum class Bring { Activate, Frame, Deactivate, Destroy, Quit };
    struct Case {
        const char* call;
        Bring bring;
    };
    const Case cases[] = {
        {"Awake", Bring::Activate},
        {"OnEnable", Bring::Activate},
        {"Start", Bring::Frame},
        {"FixedUpdate", Bring::Frame},
        {"Update", Bring::Frame},
        {"LateUpdate", Bring::Frame},
        {"OnDisable", Bring::Deactivate},
        {"OnDestroy", Bring::Destroy},
        {"OnApplicationQuit", Bring::Quit},
    };
    // Activation comes first for every case because the parent is built inactive. One step is
    // enough for Start, FixedUpdate, Update and LateUpdate. Destroy acts at the end of the frame,
    // so it needs a step as well.
    auto bring = [](TestWorld& test, GameObject* parent, Bring how) {
        parent->SetActive(true);
        switch (how) {
        case Bring::Activate:
            break;
        case Bring::Frame:
            test.Step();
            break;
        case Bring::Deactivate:
            parent->SetActive(false);
            break;
        case Bring::Destroy:
            Destroy(parent);
            test.Step();
            break;
        case Bring::Quit:
            test.world().Quit();
            break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TestWorld test;
        Calls().clear();
        auto* parent = GameObject::Create("Parent");
        // Holds back Awake and OnEnable until throwIn is set. Under an active parent both would
        // run inside Make, too early to throw.
        parent->SetActive(false);
        test.Make<Thrower>("Bad", parent->transform())->throwIn = c.call;
        // Made after the thrower, so its turn in each phase comes second and its record proves
        // that the engine went on past the exception.
        test.Make<Recorder>("Next", parent->transform());
        EXPECT_NO_THROW(bring(test, parent, c.bring));
        EXPECT_TRUE(Called(std::string("Next:") + c.call));
        // The log must name the call, the object and the type. On a mismatch the first captured
        // error is printed, if there is one.
        EXPECT_TRUE(TestWorld::Logged(LogLevel::Error, std::string("Exception in ") + c.call +
                                                           " of Bad (Thrower): boom"))
            << (TestWorld::Errors().empty() ? "no error" : TestWorld::Errors()[0]);
        if (std::string(c.call) == "Update") {
            Calls().clear();
            test.Step();
            EXPECT_TRUE(Called("Next:Update")) << "the frames after go on as before";
        }
    }
}

TEST(GuardedCall, RoutinesDelayedCallsAndTweenCallbacksThatThrowAreLoggedAndTheFrameGoesOn) {
    TestWorld test;
    auto* bad = test.Make<Thrower>("Bad");
    auto* next = test.Make<Recorder>("Next");
    bool afterInner = false;
    bad->StartCoroutine(AwaitThrowing(afterInner));
    // Both delayed calls are due at once and the throwing one is queued first, so the second runs
    // only if the first is contained.
    bad->Invoke("Throw", 0);
    next->Invoke("Count", 0);
    // Short enough to complete within the two steps below. A tween knows the transform it moves
    // and no behaviour, which is why the expected message gives the type as GameObject.
    TweenId tween = Tween::LocalMove(bad->transform(), {1, 0, 0}, 0.01f);
    Tween::OnComplete(tween, [] { throw std::runtime_error("boom"); });
    bool otherRoutineRan = false;
    // The flag is passed as a parameter, not captured. A coroutine frame keeps its parameters, but
    // captures live in the lambda object, a temporary that is gone when this statement ends,
    // before the routine resumes.
    next->StartCoroutine([](bool& ran) -> Routine {
        co_await NextFrame();
        ran = true;
    }(otherRoutineRan));

    EXPECT_NO_THROW(test.Step(2));
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Error, "Exception in a routine of Bad (Thrower): boom"));
    EXPECT_FALSE(afterInner) << "the routine awaiting the failed one ends with it";
    EXPECT_TRUE(otherRoutineRan);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error,
                                  "Exception in delayed call Throw of Bad (Thrower): boom"));
    EXPECT_EQ(next->counter, 1) << "the next delayed call still ran";
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error,
                                  "Exception in a tween's completion of Bad (GameObject): boom"));
}

TEST(GuardedCall, BoundCallsAndEventHandlersThatThrowLetTheNextOnesRun) {
    TestWorld test;
    auto* bad = test.Make<Thrower>("Bad");
    auto* next = test.Make<Recorder>("Next");
    EventList list;
    // A bound call is found by object, component type name and method name. The throwing one goes
    // first, so that the second call and the listener both have to run after a failure.
    list.calls.push_back({bad->gameObject(), "Thrower", "Throw", {}});
    list.calls.push_back({next->gameObject(), "Recorder", "Count", {}});
    int listened = 0;
    list.AddListener([&] { ++listened; });
    EXPECT_NO_THROW(list.Invoke());
    EXPECT_EQ(next->counter, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Error, "Exception in bound call Throw of Bad (Thrower): boom"));

    Event<> event;
    event.Add(bad, &Thrower::Throw);
    // This handler has no owner, so its message has no "of ..." part. The different exception type
    // shows that the guard is not tied to runtime_error.
    event.Add([] { throw std::logic_error("anonymous"); });
    event.Add([&] { ++listened; });
    EXPECT_NO_THROW(event.Invoke());
    // The counter is shared with the list above: 1 from its listener and 1 from this event.
    EXPECT_EQ(listened, 2);
    EXPECT_TRUE(
        TestWorld::Logged(LogLevel::Error, "Exception in an event handler of Bad (Thrower): boom"));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Error, "Exception in an event handler: anonymous"));
}

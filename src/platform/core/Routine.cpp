/*
 * Runs coroutines as timed game routines, each chain tied to the World by one RoutineEntry.
 * StartRoutine resumes a routine at once; a co_await on a wait stores a RoutineWait in the entry
 * and suspends, and a later RunRoutines checks that wait and resumes the entry's current
 * coroutine. Stopping only sets flags, and entries leave the list at the end of RunRoutines.
 */
#include "platform/core/Routine.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineEntry.h"
#include "platform/core/World.h"

namespace platform {

// The returned handle is resumed next. If A awaits B, the end of B makes A current and goes on in
// A within the same Resume call; when A ends it has no parent, so the entry is done and control
// returns to Resume.
std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& promise = h.promise();
    // A routine that ended by an exception ends its whole chain: the routines awaiting it do
    // not go on as if it had finished.
    if (promise.entry && promise.entry->threw) return std::noop_coroutine();
    if (promise.parent) {
        if (promise.entry) promise.entry->current = promise.parent;
        return promise.parent;
    }
    if (promise.entry) promise.entry->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine stops; the game goes on.
    detail::ReportCallException("a routine", entry ? entry->owner.get() : nullptr);
    // final_suspend still runs after this and reads threw, so the flag must be set here.
    if (entry) {
        entry->stopped = true;
        entry->threw = true;
    }
}

// Starts the awaited routine at once in the caller's place. It takes over the caller's entry and
// becomes current, so the scheduler resumes the innermost routine, not the one waiting for it.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    RoutineEntry* entry = caller.promise().entry;
    handle_.promise().entry = entry;
    handle_.promise().parent = caller;
    if (entry) {
        entry->current = handle_;
        entry->wait = {};
    }
    return handle_;
}

namespace detail {
void SetWait(Routine::Handle handle, RoutineWait wait) {
    if (RoutineEntry* entry = handle.promise().entry) entry->wait = std::move(wait);
}
} // namespace detail

RoutineWait WaitForSeconds::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    // Computed at the co_await, not when the object is built: at time 10 with 1.5 seconds, until
    // is 11.5.
    wait.until = World::Current().time.time + seconds;
    return wait;
}

RoutineWait WaitForSecondsRealtime::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::RealSeconds;
    wait.until = World::Current().time.unscaledTime + seconds;
    return wait;
}

RoutineWait NextFrame::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Frame;
    // Set in frame 100, the wait is over once frameCount is above 100.
    wait.counter = World::Current().time.frameCount;
    return wait;
}

RoutineWait WaitForFixedUpdate::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::FixedStep;
    return wait;
}

RoutineWait WaitUntil::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Until;
    // The copy is called again on later passes, so whatever it captures by reference must outlive
    // the wait.
    wait.condition = condition;
    return wait;
}

RoutineWait WaitWhile::MakeWait() const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::While;
    wait.condition = condition;
    return wait;
}

namespace {

// The wait is cleared first because the body stores its next one during resume(). While running is
// set, a nested RunRoutines neither resumes nor erases the entry.
void Resume(RoutineEntry& entry) {
    entry.wait = {};
    entry.running = true;
    entry.current.resume();
    entry.running = false;
}

// The condition of WaitUntil or WaitWhile is game code too: one that throws ends its routine.
bool ConditionMet(RoutineEntry& entry, const Behaviour* owner) {
    try {
        const bool holds = entry.wait.condition();
        return entry.wait.kind == RoutineWait::Kind::Until ? holds : !holds;
    } catch (...) {
        detail::ReportCallException("a routine's wait condition", owner);
        entry.stopped = true;
        entry.threw = true;
        return false;
    }
}

} // namespace

RoutineId World::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return 0;
    GameObject* object = owner->gameObject();
    if (!object->activeInHierarchy() || owner->destroyPending_) {
        Log::Error("Coroutine couldn't be started because the game object '" + object->name +
                   "' is inactive!");
        return 0;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    // Release keeps the parameter's destructor from destroying the frame. The promise needs its
    // entry before the first resume, or a wait could not be stored.
    entry->root = routine.Release();
    entry->root.promise().entry = entry.get();
    entry->current = entry->root;
    RoutineEntry* started = entry.get();
    routines_.push_back(std::move(entry));
    // A routine runs at once up to its first wait.
    Resume(*started);
    return started->id;
}

// A routine may stop itself: it runs on to its next suspension and is not resumed after that.
void World::StopRoutine(RoutineId id) {
    for (auto& entry : routines_)
        if (entry->id == id) entry->stopped = true;
}

void World::StopRoutines(const Behaviour* owner) {
    for (auto& entry : routines_)
        if (entry->owner.unchecked() == owner) entry->stopped = true;
}

void World::StopRoutinesOfObject(const GameObject* object) {
    for (auto& entry : routines_) {
        Behaviour* owner = entry->owner.get();
        // Entries whose owner is gone are stopped too, whichever object was asked for.
        if (!owner || owner->gameObject() == object) entry->stopped = true;
    }
}

void World::RunRoutines(bool afterFixedStep) {
    using Kind = RoutineWait::Kind;
    // Routines started while this runs begin their waits from now and are looked at next time.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* entry = routines_[i].get();
        if (entry->done || entry->stopped || entry->running) continue;
        Behaviour* owner = entry->owner.get();
        if (!owner || owner->destroyPending_) {
            entry->stopped = true;
            continue;
        }
        const RoutineWait& wait = entry->wait;
        bool ready = false;
        if (afterFixedStep) {
            ready = wait.kind == Kind::FixedStep;
        } else {
            switch (wait.kind) {
            case Kind::None:
                ready = true;
                break;
            case Kind::Seconds:
                // The tolerance accepts a clock just short of the deadline, so rounding does not
                // cost another frame.
                ready = time.time + kTimeTolerance >= wait.until;
                break;
            case Kind::RealSeconds:
                ready = time.unscaledTime + kTimeTolerance >= wait.until;
                break;
            case Kind::Frame:
                ready = time.frameCount > wait.counter;
                break;
            case Kind::FixedStep:
                ready = false;
                break;
            case Kind::Until:
            case Kind::While:
                ready = ConditionMet(*entry, owner);
                break;
            }
        }
        if (ready) Resume(*entry);
    }
    // Erasing waits until the loop is over, as it would shift the indexes.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& entry) {
        return (entry->done || entry->stopped) && !entry->running;
    });
}

} // namespace platform

#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Behaviour;
struct RoutineEntry;

using RoutineId = uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, RealSeconds, Frame, FixedStep, Until, While };
    Kind kind = Kind::None;
    double until = 0;     ///< Seconds: scaled time to reach; RealSeconds: unscaled time
    uint64_t counter = 0; ///< Frame: frame number it was set in; FixedStep: fixed step count
    std::function<bool()> condition;
};

/// A timed routine: a C++ coroutine that co_awaits WaitForSeconds, NextFrame,
/// WaitForFixedUpdate, WaitUntil, WaitWhile or another Routine.
class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> parent; ///< the routine that awaits this one, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the caller: the caller goes on when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() noexcept {}

private:
    Handle handle_;
};

namespace detail {
void SetWait(Routine::Handle handle, RoutineWait wait);
}

/// Base of the wait awaitables: a routine suspends once and the scheduler resumes it.
template <class Derived> struct RoutineAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        detail::SetWait(handle, static_cast<Derived*>(this)->MakeWait());
    }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game (scaled) time; time scale 0 holds it.
struct WaitForSeconds : RoutineAwaitable<WaitForSeconds> {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    RoutineWait MakeWait() const;
};

/// Waits this many seconds of real (unscaled) time.
struct WaitForSecondsRealtime : RoutineAwaitable<WaitForSecondsRealtime> {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    RoutineWait MakeWait() const;
};

/// Waits until the next frame (also while time is frozen).
struct NextFrame : RoutineAwaitable<NextFrame> {
    RoutineWait MakeWait() const;
};

/// Waits until after the next physics step.
struct WaitForFixedUpdate : RoutineAwaitable<WaitForFixedUpdate> {
    RoutineWait MakeWait() const;
};

/// Waits until the condition holds (checked once a frame).
struct WaitUntil : RoutineAwaitable<WaitUntil> {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    RoutineWait MakeWait() const;
};

/// Waits while the condition holds (checked once a frame).
struct WaitWhile : RoutineAwaitable<WaitWhile> {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    RoutineWait MakeWait() const;
};

} // namespace platform

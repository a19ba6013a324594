/*
 * Invokes callbacks of zero, one or two arguments and skips empty ones, since calling an empty
 * std::function throws.
 */
#pragma once

#include <functional>
#include <utility>

namespace Construction {

/// Calls a callback only when it is set.
struct SafetyAction {
    static void SafeInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    // Arg is deduced apart from A, so an argument of another type converts at the call.
    template <class A, class Arg>
    static void SafeInvoke(const std::function<void(A)>& action, Arg&& argument) {
        if (action) action(std::forward<Arg>(argument));
    }
    template <class A, class B, class Arg1, class Arg2>
    static void SafeInvoke(const std::function<void(A, B)>& action, Arg1&& first, Arg2&& second) {
        if (action) action(std::forward<Arg1>(first), std::forward<Arg2>(second));
    }
};

} // namespace Construction

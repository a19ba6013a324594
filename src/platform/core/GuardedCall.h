#pragma once

#include "platform/core/Object.h"

#include <string_view>

namespace platform {

namespace detail {
/// Logs the exception being handled as an error naming the call and the object it was made
/// on (none for a call that belongs to no object).
void ReportCallException(std::string_view call, const Object* object) noexcept;
/// The same for an object known by its handle, which may be gone by now.
void ReportCallException(std::string_view call, ObjectHandle object) noexcept;
} // namespace detail

/// Runs one call from the engine into game code: a lifecycle method, a physics message, a
/// bound call or an event handler, a routine step, a delayed call. An exception the call
/// throws ends that call only: it is logged with the object's name and the engine goes on with
/// the next call, so that one faulty behaviour cannot end the frame and with it the game.
/// The try block costs nothing while nothing is thrown.
template <class Call> void GuardedCall(std::string_view call, const Object* object, Call&& run) {
    // By handle: the call may have destroyed its own object before it threw.
    const ObjectHandle handle = object ? object->handle() : ObjectHandle{};
    try {
        run();
    } catch (...) {
        detail::ReportCallException(call, handle);
    }
}

} // namespace platform

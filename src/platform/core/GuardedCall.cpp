/*
 * Turns the exception now being handled into one error line in the log, where possible with the
 * name and type of the object the call was made on.
 */
#include "platform/core/GuardedCall.h"

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

#include <exception>
#include <string>

namespace platform {

namespace {

// Rethrows the exception in flight to learn its type, so it may only run while a catch block is
// active; elsewhere a bare throw ends the program.
std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace

void detail::ReportCallException(std::string_view call, const Object* object) noexcept {
    try {
        std::string text = "Exception in " + std::string(call);
        if (object) text += " of " + object->GetName() + " (" + object->GetType().name + ")";
        Log::Error(text + ": " + CurrentExceptionText());
    } catch (...) {
        // Nothing is left to report with (the log itself failed, or memory ran out).
    }
}

// A handle whose object is gone resolves to null, and the line then names just the call.
void detail::ReportCallException(std::string_view call, ObjectHandle object) noexcept {
    ReportCallException(call, Object::Resolve(object));
}

} // namespace platform

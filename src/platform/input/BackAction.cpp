/*
 * Holds the single process-wide back event, built on first call.
 */
#include "platform/input/BackAction.h"

namespace platform {

Event<>& BackAction() {
    static Event<> event;
    return event;
}

} // namespace platform

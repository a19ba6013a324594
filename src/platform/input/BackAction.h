#pragma once

#include "platform/core/Event.h"

namespace platform {

/// The game's "back" action, raised by Escape in the window (and by tests and scenarios that
/// press it): screens bind it to close a dialog or leave a screen.
Event<>& BackAction();

} // namespace platform

#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// The pour button the concrete pump and the mixer share.
namespace ConcreteStream {

/// Button values above this pour; 0.5 itself stops the stream.
inline constexpr float kPourThreshold = 0.5f;

/// Shows the concrete stream (and with it the outlet riding at its foot) for button values
/// above kPourThreshold and hides it for any other, logging the change. Nothing happens to a
/// missing stream but the log line.
void Switch(platform::GameObject* stream, float value);

} // namespace ConcreteStream

} // namespace Construction

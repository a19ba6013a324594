/*
 * Switches a concrete stream object on or off from a button value, with one shared threshold for
 * every caller.
 */
#include "machines/concrete/ConcreteStream.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Construction {

void ConcreteStream::Switch(platform::GameObject* stream, float value) {
    const bool pour = value > kPourThreshold;
    platform::Log::Info(pour ? "Start fill" : "End fill");
    if (stream) stream->SetActive(pour);
}

} // namespace Construction

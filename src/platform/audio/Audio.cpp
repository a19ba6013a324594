#include "platform/audio/Audio.h"

#include "platform/audio/AudioDevice.h"

namespace platform {

namespace {
bool globalPause = false;
}

void Audio::SetPaused(bool paused) {
    if (globalPause == paused) return;
    globalPause = paused;
    AudioDevice::ApplyGlobalPause(paused);
}

bool Audio::paused() { return globalPause; }

} // namespace platform

#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"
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

void Audio::PlayInterface(std::string_view clipPath, float volume) {
    // Silent runs (headless, no device) do not even read the file.
    if (!AudioDevice::Open()) return;
    VoiceMix mix;
    mix.volume = volume;
    mix.ignorePause = true;
    AudioDevice::StartOneShot(AudioClip::Load(clipPath)->data(), mix);
}

} // namespace platform

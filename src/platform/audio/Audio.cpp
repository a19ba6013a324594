/*
 * Holds the master volume, the group volumes and the pause flag as process-wide state. Pause
 * changes are handed to the device at once, while volumes take effect when a mix is built with
 * Gain.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
bool globalPause = false;
float master = 1;
float groups[4] = {1, 1, 1, 1};

// NaN is tested first because clamp would let it through.
float Volume(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }
int Index(SoundGroup group) { return std::clamp(static_cast<int>(group), 0, 3); }
} // namespace

void Audio::SetMasterVolume(float volume) { master = Volume(volume); }
void Audio::SetGroupVolume(SoundGroup group, float volume) {
    // The slot of General stays at 1, so its gain is the master volume alone.
    if (group != SoundGroup::General) groups[Index(group)] = Volume(volume);
}
float Audio::masterVolume() { return master; }
float Audio::groupVolume(SoundGroup group) { return groups[Index(group)]; }
float Audio::Gain(SoundGroup group) { return master * groups[Index(group)]; }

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
    // Fixed at the start: 0.5 with master 0.8 and group 0.5 plays at 0.2.
    mix.volume = volume * Gain(SoundGroup::Interface);
    mix.ignorePause = true;
    AudioDevice::StartOneShot(AudioClip::Load(clipPath)->data(), mix);
}

} // namespace platform

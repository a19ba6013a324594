#include "platform/audio/AudioDevice.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Voice {
    int id;
    std::shared_ptr<const AudioSamples> samples;
    double position = 0; ///< frames into the clip
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

struct Mixer {
    std::mutex lock; ///< voices are shared with the mixer thread
    std::vector<Voice> voices;
    int nextId = 1;
    bool open = false;
    bool triedOpen = false;
    bool silent = false;
    bool globalPause = false;
    bool focusPause = false;
    int frequency = 48000;
    int channels = 2;
};

Mixer& TheMixer() {
    static Mixer mixer;
    return mixer;
}

// Runs on the mixer thread: adds every voice into the device's float buffer.
void MixVoices(void*, Uint8* stream, int bytes) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    if (mixer.globalPause || mixer.focusPause) return;
    auto* out = reinterpret_cast<float*>(stream);
    int outChannels = mixer.channels;
    int frames = bytes / static_cast<int>(sizeof(float)) / outChannels;
    for (Voice& voice : mixer.voices) {
        if (voice.paused || !voice.samples) continue;
        const AudioSamples& clip = *voice.samples;
        size_t clipFrames = clip.frames();
        if (clipFrames == 0) continue;
        double step =
            static_cast<double>(clip.frequency) / mixer.frequency * std::max(voice.pitch, 0.01f);
        for (int f = 0; f < frames; ++f) {
            if (voice.position >= clipFrames) {
                if (!voice.loop) break;
                voice.position -= clipFrames;
            }
            size_t i0 = static_cast<size_t>(voice.position);
            size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (voice.loop ? 0 : i0);
            float t = static_cast<float>(voice.position - i0);
            for (int c = 0; c < outChannels; ++c) {
                int source = std::min(c, clip.channels - 1);
                float a = clip.data[i0 * clip.channels + source];
                float b = clip.data[i1 * clip.channels + source];
                out[f * outChannels + c] += (a + (b - a) * t) * voice.volume;
            }
            voice.position += step;
        }
    }
}

} // namespace

bool AudioDevice::Open() {
    Mixer& mixer = TheMixer();
    if (mixer.open || mixer.triedOpen || mixer.silent) return mixer.open;
    mixer.triedOpen = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudioDevice(48000, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("No sound device: sounds play silently (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    {
        std::lock_guard guard(mixer.lock);
        mixer.frequency = frequency > 0 ? frequency : 48000;
        mixer.channels = channels > 0 ? channels : 2;
        mixer.open = true;
    }
    Mix_SetPostMix(MixVoices, nullptr);
    return true;
}

bool AudioDevice::isOpen() { return TheMixer().open; }

void AudioDevice::Close() {
    Mixer& mixer = TheMixer();
    if (mixer.open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard guard(mixer.lock);
    mixer.open = false;
    mixer.triedOpen = false;
    mixer.voices.clear();
}

void AudioDevice::SetSilent(bool silent) { TheMixer().silent = silent; }

void AudioDevice::ApplyGlobalPause(bool paused) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    mixer.globalPause = paused;
}

void AudioDevice::SetFocusPaused(bool paused) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    mixer.focusPause = paused;
}

int AudioDevice::StartVoice(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                            float pitch, double startSeconds) {
    if (!samples) return 0;
    Open();
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    Voice voice;
    voice.id = mixer.nextId++;
    voice.position = startSeconds * samples->frequency;
    voice.samples = std::move(samples);
    voice.loop = loop;
    voice.volume = volume;
    voice.pitch = pitch;
    mixer.voices.push_back(std::move(voice));
    return mixer.voices.back().id;
}

void AudioDevice::UpdateVoice(int id, float volume, float pitch, bool loop, bool paused) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    for (Voice& voice : mixer.voices) {
        if (voice.id != id) continue;
        voice.volume = volume;
        voice.pitch = pitch;
        voice.loop = loop;
        voice.paused = paused;
    }
}

void AudioDevice::StopVoice(int id) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    std::erase_if(mixer.voices, [id](const Voice& v) { return v.id == id; });
}

int AudioDevice::voiceCount() {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    return static_cast<int>(mixer.voices.size());
}

} // namespace platform

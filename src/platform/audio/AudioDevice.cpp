/*
 * Mixes all playing voices into SDL_mixer's output through a post-mix callback. Callers add,
 * change and remove voices by id under one lock, and the callback takes the same lock on the audio
 * thread, advances each voice and adds its samples to the stream. Voices from StartVoice stay in
 * the list until they are stopped or the device is closed, while one-shots are removed by the
 * callback once played through.
 */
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
    // Fractional, because the clip's rate and pitch seldom match the device's rate.
    double position = 0; ///< frames into the clip
    VoiceMix mix;
    bool oneShot = false; ///< dropped by the mixer once played through
};

struct Mixer {
    std::mutex lock; ///< voices are shared with the mixer thread
    std::vector<Voice> voices;
    int nextId = 1;
    bool open = false;
    // Keeps a failed open from being tried, and logged, again on every sound; Close clears it.
    bool triedOpen = false;
    bool silent = false;
    bool globalPause = false;
    bool focusPause = false;
    int frequency = 48000;
    int channels = 2;
};

// Never destroyed: the device's thread may still be mixing while statics go away at exit
// (a run that never closes the device).
Mixer& TheMixer() {
    static Mixer* mixer = new Mixer;
    return *mixer;
}

// Runs on the mixer thread: adds every voice into the device's float buffer.
void MixVoices(void*, Uint8* stream, int bytes) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    // Returning before any voice is touched keeps all positions, so sound resumes where it
    // stopped.
    if (mixer.focusPause) return;
    auto* out = reinterpret_cast<float*>(stream);
    int outChannels = mixer.channels;
    int frames = bytes / static_cast<int>(sizeof(float)) / outChannels;
    for (Voice& voice : mixer.voices) {
        if (voice.mix.paused || !voice.samples) continue;
        if (mixer.globalPause && !voice.mix.ignorePause) continue;
        const AudioSamples& clip = *voice.samples;
        size_t clipFrames = clip.frames();
        if (clipFrames == 0) continue;
        // Clip frames to advance per output frame: a 44100 Hz clip on a 48000 Hz device at pitch 1
        // moves by 0.91875. The floor on pitch keeps the step above zero.
        double step = static_cast<double>(clip.frequency) / mixer.frequency *
                      std::max(voice.mix.pitch, 0.01f);
        // Per output channel: the volume times the speaker's share (stereo output only).
        float gains[8];
        for (int c = 0; c < outChannels && c < 8; ++c) {
            float side = outChannels == 2 ? (c == 0 ? voice.mix.left : voice.mix.right) : 1.0f;
            gains[c] = voice.mix.volume * side;
        }
        for (int f = 0; f < frames; ++f) {
            if (voice.position >= clipFrames) {
                if (!voice.mix.loop) break;
                // Subtracting, rather than setting zero, keeps the fraction so that the loop point
                // does not drift.
                voice.position -= clipFrames;
            }
            size_t i0 = static_cast<size_t>(voice.position);
            // Position 2.25 blends three quarters of frame 2 with a quarter of frame 3. The last
            // frame blends towards frame 0 when looping and with itself otherwise, which avoids
            // reading past the end.
            size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (voice.mix.loop ? 0 : i0);
            float t = static_cast<float>(voice.position - i0);
            for (int c = 0; c < outChannels && c < 8; ++c) {
                // A mono clip feeds every output channel, and clip channels beyond the output's
                // count are not heard.
                int source = std::min(c, clip.channels - 1);
                float a = clip.data[i0 * clip.channels + source];
                float b = clip.data[i1 * clip.channels + source];
                // Added, not assigned, since the stream already holds SDL_mixer's own output and
                // the voices mixed before this one.
                out[f * outChannels + c] += (a + (b - a) * t) * gains[c];
            }
            voice.position += step;
        }
    }
    // Done after the loop, as erasing inside it would invalidate the iteration. A one-shot with an
    // empty clip goes at once, because position 0 is already at its end.
    std::erase_if(mixer.voices, [](const Voice& v) {
        return v.oneShot && (!v.samples || v.position >= v.samples->frames());
    });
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
    // The device may have opened with other values than those requested, so the mixer works from
    // the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    {
        std::lock_guard guard(mixer.lock);
        mixer.frequency = frequency > 0 ? frequency : 48000;
        mixer.channels = channels > 0 ? channels : 2;
        mixer.open = true;
    }
    // Hooked up only after the rate and channel count are set, and outside the lock: SDL takes its
    // audio lock here, and the callback takes the mixer's lock while SDL's is held, so nesting
    // them the other way round could deadlock.
    Mix_SetPostMix(MixVoices, nullptr);
    return true;
}

bool AudioDevice::isOpen() { return TheMixer().open; }

void AudioDevice::Close() {
    Mixer& mixer = TheMixer();
    if (mixer.open) {
        // Unhooked before the mixer's lock is taken, for the same lock order as in Open.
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
    VoiceMix mix;
    mix.loop = loop;
    mix.volume = volume;
    mix.pitch = pitch;
    return StartVoice(std::move(samples), mix, startSeconds);
}

namespace {
// Expects samples that are not null; both callers check. Ids count up from 1, which leaves 0 to
// mean no voice.
int AddVoice(std::shared_ptr<const AudioSamples> samples, const VoiceMix& mix, double startSeconds,
             bool oneShot) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    Voice voice;
    voice.id = mixer.nextId++;
    // Must come before the move below, which empties the pointer. Half a second at 44100 Hz is
    // frame 22050.
    voice.position = startSeconds * samples->frequency;
    voice.samples = std::move(samples);
    voice.mix = mix;
    voice.oneShot = oneShot;
    mixer.voices.push_back(std::move(voice));
    return mixer.voices.back().id;
}
} // namespace

int AudioDevice::StartVoice(std::shared_ptr<const AudioSamples> samples, const VoiceMix& mix,
                            double startSeconds) {
    if (!samples) return 0;
    // The result is ignored on purpose: without a device the voice still gets an id, so the caller
    // can update and stop it as usual.
    Open();
    return AddVoice(std::move(samples), mix, startSeconds, false);
}

int AudioDevice::StartOneShot(std::shared_ptr<const AudioSamples> samples, const VoiceMix& mix) {
    // Without a running callback nothing would ever remove a one-shot, so none is added.
    if (!samples || !Open()) return 0;
    VoiceMix once = mix;
    // A looping voice never reaches its end and would never be dropped.
    once.loop = false;
    return AddVoice(std::move(samples), once, 0, true);
}

// Replaces the whole mix, so the speaker gains return to 1 and ignorePause to false.
void AudioDevice::UpdateVoice(int id, float volume, float pitch, bool loop, bool paused) {
    VoiceMix mix;
    mix.volume = volume;
    mix.pitch = pitch;
    mix.loop = loop;
    mix.paused = paused;
    UpdateVoice(id, mix);
}

// Swaps the mix but keeps the position, so playback goes on without a jump. An unknown id, such as
// that of a dropped voice, changes nothing.
void AudioDevice::UpdateVoice(int id, const VoiceMix& mix) {
    Mixer& mixer = TheMixer();
    std::lock_guard guard(mixer.lock);
    for (Voice& voice : mixer.voices)
        if (voice.id == id) voice.mix = mix;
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

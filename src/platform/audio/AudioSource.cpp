/*
 * Plays a clip through one device voice and keeps its own clock to know when the clip has ended.
 * Play starts the voice, Update advances the clock and sends a fresh mix each frame, and Stop or
 * disabling the component gives the voice up. Field changes such as volume, pitch or position
 * therefore reach the mixer with the next sync.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Spatial.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(AudioSource) {
    t.Field("clip", &AudioSource::clipPath);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Field("spatial", &AudioSource::spatial);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Field("ignorePause", &AudioSource::ignorePause);
    t.Field("group", &AudioSource::group);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

AudioClip* AudioSource::clip() const {
    // An empty resolved path means the clip came from SetClip, and such a clip wins over clipPath.
    if (AudioClip* set = clip_.get(); set && resolvedPath_.empty()) return set;
    if (clipPath.empty()) return nullptr;
    // A clip named by path is looked up once, and again after the path changes.
    if (!clip_ || resolvedPath_ != clipPath) {
        clip_ = AudioClip::Load(clipPath);
        resolvedPath_ = clipPath;
    }
    return clip_.get();
}

void AudioSource::SetClip(AudioClip* value) {
    clip_ = value;
    // Both paths are cleared so that clip() does not load the old path again, even when the new
    // value is null.
    resolvedPath_.clear();
    clipPath.clear();
}

void AudioSource::Play() {
    // Dropping the old voice first makes a second Play restart the sound instead of layering it.
    StopVoice();
    AudioClip* played = clip();
    time_ = 0;
    paused_ = false;
    playing_ = played != nullptr;
    if (!played) return;
    voice_ = AudioDevice::StartVoice(played->data(), Mix());
}

void AudioSource::Stop() {
    StopVoice();
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_) return;
    paused_ = true;
    SyncVoice();
}

void AudioSource::UnPause() {
    if (!playing_) return;
    paused_ = false;
    SyncVoice();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { StopVoice(); }

VoiceMix AudioSource::Mix() const {
    VoiceMix mix;
    mix.volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * Audio::Gain(group);
    // A negative pitch counts as 0, since playback does not run backwards.
    mix.pitch = std::max(pitch, 0.0f);
    mix.loop = loop;
    mix.paused = paused_;
    mix.ignorePause = ignorePause;
    if (spatial) {
        Camera* listener = Camera::main();
        Transform* ears = listener ? listener->transform() : nullptr;
        Transform* self = transform();
        // Without a main camera both speaker gains stay at 1, so the sound plays unplaced.
        if (ears && self) {
            StereoGains gains = SpatialGains(self->position(), ears->position(), ears->right(),
                                             minDistance, maxDistance);
            mix.left = gains.left;
            mix.right = gains.right;
        }
    }
    return mix;
}

void AudioSource::SyncVoice() {
    if (voice_) AudioDevice::UpdateVoice(voice_, Mix());
}

void AudioSource::StopVoice() {
    if (voice_) AudioDevice::StopVoice(voice_);
    voice_ = 0;
}

void AudioSource::Update() {
    // The clock stands still whenever the voice is held by a pause, so the two stay in step.
    if (!playing_ || paused_ || (Audio::paused() && !ignorePause)) return;
    AudioClip* played = clip();
    float length = played ? played->length() : 0.0f;
    // Unscaled time is used because the mixer runs in real time and ignores the game's time scale.
    time_ += static_cast<double>(Time::unscaledDeltaTime()) * std::max(pitch, 0.0f);
    if (time_ >= length) {
        if (loop && length > 0) {
            // Keeps the overshoot: 2.6 s into a 2.5 s loop becomes 0.1 s. A clip of zero length is
            // stopped instead, as there is nothing to wrap around.
            time_ = std::fmod(time_, static_cast<double>(length));
        } else {
            Stop();
            return;
        }
    }
    SyncVoice();
}

} // namespace platform

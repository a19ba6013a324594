#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Behaviour.h"

#include <string>

namespace platform {

/// Plays a clip: once or looping, with volume and pitch. Play on a playing source restarts
/// it from the beginning. The source keeps its own clock (real time times pitch), so
/// isPlaying tells the truth with or without a sound device; global pause (Audio::SetPaused)
/// holds the clock and the sound together, except for sources that ignore it (the
/// interface's own sounds).
///
/// A spatial source is heard from the main camera: quieter with distance and panned to the
/// side it lies on (see SpatialGains); without a main camera it plays as if beside it.
class AudioSource : public Behaviour {
    GW_OBJECT(AudioSource, Behaviour)
public:
    std::string clipPath; ///< scene field "clip": content path of the sound
    bool loop = false;
    float volume = 1; ///< 0..1
    float pitch = 1;  ///< playback speed factor (also raises the tone)
    bool playOnAwake = true;
    bool mute = false;
    bool spatial = true;      ///< heard from the main camera (false: straight to both speakers)
    float minDistance = 6;    ///< m: full loudness up to here
    float maxDistance = 250;  ///< m: silent from here on
    bool ignorePause = false; ///< plays on under Audio::SetPaused (menus' clicks and jingles)
    SoundGroup group = SoundGroup::General; ///< scene field "group": whose volume it follows

    /// The clip played: the one set from code, else the one named by the "clip" field.
    AudioClip* clip() const;
    void SetClip(AudioClip* value);

    /// Starts the clip from the beginning (restarting it when already playing).
    void Play();
    void Stop();
    /// Holds the clip where it is; Play starts over, UnPause continues.
    void Pause();
    void UnPause();
    /// True from Play until the clip ends (never for a looping clip), Stop or Pause.
    bool isPlaying() const { return playing_ && !paused_; }
    /// Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// What the mixer is told for this source now: volume, speed, pause and the speakers'
    /// shares as heard from the main camera.
    VoiceMix Mix() const;

private:
    void SyncVoice();
    void StopVoice();

    mutable Ref<AudioClip> clip_;
    mutable std::string resolvedPath_;
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    int voice_ = 0;
};

} // namespace platform

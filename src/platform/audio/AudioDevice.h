#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>

namespace platform {

/// How one voice is mixed: its volume, speed, looping and where it sits between the two
/// speakers (`left` and `right` gains, 0..1, applied on top of the volume).
struct VoiceMix {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    float left = 1;
    float right = 1;
    /// Plays on while audio is globally paused (the interface's own sounds); the focus pause
    /// still holds it.
    bool ignorePause = false;
};

/// The sound output behind every AudioSource: SDL2_mixer opens the device, and the sources'
/// voices are mixed into its output (with volume, pitch and looping) on the mixer's thread.
/// Opened on first use. When the machine has no sound device one warning is logged and
/// voices play silently; headless runs never open a device.
class AudioDevice {
public:
    /// Opens the device if it is not open yet; false when sound cannot reach a device.
    static bool Open();
    static bool isOpen();
    static void Close();
    /// Headless runs: never open a device.
    static void SetSilent(bool silent);

    /// Holds (true) or releases every voice at once; the state of `Audio::paused()` and of
    /// the window's focus combined.
    static void ApplyGlobalPause(bool paused);
    /// Pauses sound while the window is in the background (independent of Audio::SetPaused).
    static void SetFocusPaused(bool paused);

    /// Starts a voice; returns its id (0 when there is nothing to play).
    static int StartVoice(std::shared_ptr<const AudioSamples> samples, bool loop, float volume,
                          float pitch, double startSeconds = 0);
    static int StartVoice(std::shared_ptr<const AudioSamples> samples, const VoiceMix& mix,
                          double startSeconds = 0);
    /// Starts a voice that nobody stops: the mixer drops it once it has played to its end.
    /// Nothing is started without an open device.
    static int StartOneShot(std::shared_ptr<const AudioSamples> samples, const VoiceMix& mix);
    static void UpdateVoice(int id, float volume, float pitch, bool loop, bool paused);
    static void UpdateVoice(int id, const VoiceMix& mix);
    static void StopVoice(int id);
    /// Voices the mixer currently holds (tests).
    static int voiceCount();
};

} // namespace platform

#pragma once

#include "platform/core/Enum.h"

#include <string_view>

namespace platform {

/// Which of the player's volume controls a sound follows (besides the master volume, which
/// every sound follows): the engines, the machines' work (hydraulics, tools, tracks), the
/// interface's clicks and jingles; General sounds follow the master volume only.
GW_ENUM(SoundGroup, General = 0, Engine = 1, Machine = 2, Interface = 3)

/// Audio-wide switches that the game's screens use. Pausing holds every `AudioSource` where
/// it is (playing sources resume from the same point when unpaused); sources started while
/// paused begin once audio is resumed.
struct Audio {
    /// Pauses (true) or resumes (false) every audio source at once.
    static void SetPaused(bool paused);
    /// True while audio is globally paused.
    static bool paused();
    /// Plays a clip of the interface (a click, a jingle) once, straight to both speakers and
    /// through the global pause, so that menus shown over a paused game still sound.
    static void PlayInterface(std::string_view clipPath, float volume = 1);

    /// The player's volumes, 0..1 (values outside are clamped; NaN counts as 1). Playing
    /// sources follow a change within a frame.
    static void SetMasterVolume(float volume);
    static void SetGroupVolume(SoundGroup group, float volume);
    static float masterVolume();
    static float groupVolume(SoundGroup group);
    /// What a sound of the group is multiplied by: the master volume times the group's.
    static float Gain(SoundGroup group);
};

} // namespace platform

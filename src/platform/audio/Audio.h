#pragma once

#include <string_view>

namespace platform {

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
};

} // namespace platform

#pragma once

namespace platform {

/// Audio-wide switches that the game's screens use. Pausing holds every `AudioSource` where
/// it is (playing sources resume from the same point when unpaused); sources started while
/// paused begin once audio is resumed.
struct Audio {
    /// Pauses (true) or resumes (false) every audio source at once.
    static void SetPaused(bool paused);
    /// True while audio is globally paused.
    static bool paused();
};

} // namespace platform

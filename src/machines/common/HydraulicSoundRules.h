#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// The looping hydraulic noise of machines with moving joints. A machine sets its per-frame
/// "a joint moved" flag while it moves its joints and then applies one of two rules:
///
/// - the edge rule switches the sound only when the flag differs from the remembered status,
///   so a joint held moving for many frames starts the sound once and stops it once;
/// - the level rule sends a play or stop request every frame (a play on a playing source
///   starts the clip again) and clears the flag.
class HydraulicSoundRules {
public:
    /// Plays the source when `enable` is set, stops it otherwise; nothing without a source.
    static void Switch(platform::AudioSource* source, bool enable);

    /// Edge rule: when `play` differs from `currentStatus`, switches the sound to `play` and
    /// remembers it. Returns true when it switched.
    static bool ApplyEdge(platform::AudioSource* source, bool play, bool& currentStatus);

    /// Level rule: a play request when `play` is set, else a stop request; then clears
    /// `play` for the next frame.
    static void ApplyLevel(platform::AudioSource* source, bool& play);
};

} // namespace Construction

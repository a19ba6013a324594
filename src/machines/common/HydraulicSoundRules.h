#pragma once

#include "base/PlatformFwd.h"

namespace Construction {

/// The looping hydraulic noise of machines with moving joints. A machine sets its per-frame
/// "a joint moved" flag while it moves its joints and then applies one of two rules:
///
/// - the edge rule switches the sound only when the flag differs from the remembered status,
///   so a joint held moving for many frames starts the sound once and stops it once;
/// - the level rule looks at the flag every frame: a silent source starts when it is set, a
///   playing one stops when it is not, and a loop already playing runs on (asking it to play
///   again would start it over every frame, a stutter); then the flag is cleared.
class HydraulicSoundRules {
public:
    /// Plays the source when `enable` is set, stops it otherwise; nothing without a source.
    static void Switch(platform::AudioSource* source, bool enable);

    /// Edge rule: when `play` differs from `currentStatus`, switches the sound to `play` and
    /// remembers it. Returns true when it switched.
    static bool ApplyEdge(platform::AudioSource* source, bool play, bool& currentStatus);

    /// Level rule: starts a silent source when `play` is set, stops a playing one when it is
    /// not, leaves a playing loop running; then clears `play` for the next frame.
    static void ApplyLevel(platform::AudioSource* source, bool& play);
};

} // namespace Construction

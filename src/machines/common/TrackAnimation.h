#pragma once

#include "base/PlatformFwd.h"

#include <string_view>

namespace Construction {

/// The running-belt look of tracked machines: each belt is a textured surface whose texture
/// offset is shifted every frame by the body's speed, and the two belts are shifted against
/// each other by the turn input, so that a machine turning on the spot runs its belts in
/// opposite directions. The offsets accumulate without bound; nothing wraps them.
///
/// Machines differ only in which texture axis carries the shift and in the senses of the
/// forward and turn shifts; each machine describes its belts with a `Layout` and
/// calls `Apply` from its own frame.
class TrackAnimation {
public:
    /// How one machine's belts are textured.
    struct Layout {
        bool alongX = false;  ///< the shift runs along the texture's x axis (else y)
        float forward = -1;   ///< +1: driving forward makes the offset grow; -1: shrink
        float firstTurn = -1; ///< sense of the first belt's turn shift; the second's is opposite
    };

    /// Speeds above this count as driving even against a backward stick, so reversing at
    /// speed scrolls the belts in the forward sense.
    static constexpr float kMovingSpeed = 0.03f; ///< m/s
    /// Texture units per second per unit of turn input.
    static constexpr float kTurnRate = 3;

    /// One frame of animation from given inputs: `drive` and `turn` are the stick values
    /// (-1..1), `speed` the length of the body's velocity, `deltaTime` the frame time.
    /// Missing belts are skipped.
    static void Shift(platform::MeshRenderer* first, platform::MeshRenderer* second,
                      const Layout& layout, float drive, float turn, float speed, float deltaTime);

    /// One frame of animation for a machine: reads its drive and turn axes from the
    /// virtual-axis registry, its speed from `body` (0 without one) and the frame time.
    static void Apply(platform::MeshRenderer* first, platform::MeshRenderer* second,
                      const Layout& layout, const platform::Rigidbody* body,
                      std::string_view driveAxis, std::string_view turnAxis);
};

} // namespace Construction

#pragma once

#include "platform/core/Enum.h"

namespace platform {

GW_ENUM(ShadowQuality, Off = 0, Low = 1, High = 2)

/// How much the renderer draws: the player's graphics settings as the driver applies them.
/// The settings screen writes them; the renderer reads them every frame, so a change shows at
/// once. The defaults are the game's default preset.
struct GraphicsOptions {
    ShadowQuality shadows = ShadowQuality::High;
    /// Fraction of the window's pixels the 3D scene is drawn at (0.5..1); the UI stays sharp.
    float renderScale = 1.0f;
    /// How far the scene is drawn, in world units (the far plane and the fog follow it). The
    /// default is the longest: the scenes' own far planes and fog then hold as authored (the
    /// map's fog ends at 950 m); a shorter distance draws the fog in with it.
    float viewDistance = 2000.0f;
};

/// The options in force for every renderer.
const GraphicsOptions& graphicsOptions();
/// Replaces the options in force, clamping each value into its range.
void setGraphicsOptions(const GraphicsOptions& options);

} // namespace platform

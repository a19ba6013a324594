#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace platform {

/// Shapes and paints a round patch of the Terrain on its object when it starts: raises or
/// digs the ground and paints one texture layer, both fading out towards the rim. Scenes use
/// it to lay out hills, roads and dug pits without a heightmap file.
class TerrainPatch : public Behaviour {
    GW_OBJECT(TerrainPatch, Behaviour)
public:
    Vector2 center = Vector2(0.5f, 0.5f); ///< normalised position on the terrain (x, z)
    float radius = 10;                    ///< metres
    float height = 0;                     ///< metres added at the centre (negative digs)
    int layer = -1;                       ///< texture layer painted; -1 paints nothing
    float falloff = 0.5f;                 ///< share of the radius over which it fades out

    void Start() override;
    /// Applies the patch now (Start calls it once).
    void Apply();
};

} // namespace platform

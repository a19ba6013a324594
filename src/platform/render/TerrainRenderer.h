#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

#include <string>
#include <vector>

namespace platform {

class Texture2D;

/// One texture layer of a terrain: the alphamap's weight of this layer blends it in.
struct TerrainLayer {
    std::string texture;              ///< content path; empty: the built-in layer of its index
    Vector2 tileSize = Vector2(8, 8); ///< metres covered by one repeat of the texture
    static void Reflect(TypeBuilder<TerrainLayer>& t);
};

/// The look of the Terrain on the same object: its texture layers, in alphamap order. A
/// terrain without one is drawn with the built-in layers: grass, dirt, dug ground, gravel.
class TerrainRenderer : public Behaviour {
    GW_OBJECT(TerrainRenderer, Behaviour)
public:
    std::vector<TerrainLayer> layers;

    /// The texture of layer `index` (a built-in one past the configured layers).
    Texture2D* LayerTexture(int index) const;
    Vector2 LayerTileSize(int index) const;
    /// The built-in layer textures, made procedurally: 0 grass, 1 dirt, 2 dug ground, 3 gravel.
    static Texture2D* BuiltInLayer(int index);
};

} // namespace platform

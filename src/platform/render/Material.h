#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture2D.h"

#include <string>

namespace platform {

/// How a surface looks: a colour, an optional texture with offset and tiling, and switches
/// for lighting, vertex colours and transparency. Scene data writes it inline:
/// `"material": {"color": [0.9, 0.7, 0.1, 1], "mainTexture": "textures/steel.png"}`.
/// Renderers whose materials are equal are drawn together in one batch.
struct Material {
    Color color = Color::white();
    std::string mainTexture; ///< content path of the texture; empty for none
    Vector2 mainTextureOffset = Vector2(0, 0);
    Vector2 mainTextureScale = Vector2(1, 1);
    bool lit = true;           ///< shaded by the sun and ambient light (false: flat colour)
    bool vertexColors = false; ///< multiplies the colour by the mesh's vertex colours
    bool transparent = false;  ///< blended by alpha, drawn after the opaque surfaces
    float metallic = 0;        ///< 0 dielectric (paint, rubber) .. 1 bare metal
    float roughness = 1;       ///< 0 mirror-smooth .. 1 fully matte
    /// Light the surface gives off by itself (lamps, beacons); black for none.
    Color emission = Color::black();

    /// A texture set from code; it takes the place of mainTexture while it lives.
    Ref<Texture2D> texture;

    /// The texture to draw with: the one set from code, else the one named by mainTexture,
    /// else null (plain colour).
    Texture2D* ResolveTexture() const;
    void SetTexture(Texture2D* value);

    /// Same look (so the two can share a batch).
    bool SameLook(const Material& other) const;

    static void Reflect(TypeBuilder<Material>& t);
};

} // namespace platform

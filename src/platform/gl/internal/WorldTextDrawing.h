#pragma once

// Private to the gl module: the drawing of world texts (WorldText) for one camera.

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace platform {

class Camera;
struct RenderStats;

/// What the world texts are drawn with: the camera's view and the sun as the meshes have them.
struct WorldTextView {
    const Camera& camera;
    const Matrix4x4& viewProjection;
    Vector3 sunDirection; ///< the way the light travels
    Color sunColor;
};

/// Draws every enabled world text this camera sees, all in one call: depth-tested against
/// the scene drawn so far (never through terrain), blended at the glyphs' edges, fogged.
/// `rendererSerial` tells the renderer whose context is current: the atlas texture and
/// buffers are made again for a new one.
void DrawWorldTexts(uint32_t rendererSerial, const WorldTextView& view, RenderStats& stats);

} // namespace platform

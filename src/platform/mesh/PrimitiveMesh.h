#pragma once

#include <string_view>

namespace platform {

class Mesh;

/// The built-in shapes, centred on the origin, front faces wound clockwise seen from outside:
/// - cube: 1 × 1 × 1
/// - sphere: diameter 1
/// - cylinder: radius 0.5, height 2 along y
/// - capsule: radius 0.5, height 2 along y (hemispherical ends)
/// - plane: 10 × 10 in the xz plane, facing +y, 10 × 10 quads
/// - cone: base radius 0.5 at y = -0.5, apex at y = +0.5
/// - wedge: a 1 × 1 × 1 ramp, its slope rising from the bottom edge at z = -0.5 to the top
///   edge at z = +0.5
class PrimitiveMesh {
public:
    /// The shared mesh of a shape by its name ("cube"), built on first use; null if unknown.
    static Mesh* Get(std::string_view shape);
};

} // namespace platform

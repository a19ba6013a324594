#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {

/// A polyline drawn as a flat ribbon that faces the camera (ropes, cables, guide lines).
class LineRenderer : public Behaviour {
    GW_OBJECT(LineRenderer, Behaviour)
public:
    std::vector<Vector3> points; ///< world positions, or local ones without useWorldSpace
    float startWidth = 0.1f;     ///< world units at the first point
    float endWidth = 0.1f;       ///< world units at the last point
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false; ///< joins the last point back to the first

    int positionCount() const { return static_cast<int>(points.size()); }
    void SetPositionCount(int count) { points.resize(count > 0 ? count : 0); }
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    /// Sets the width at both ends.
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(const Color& color) { startColor = endColor = color; }
    /// The points in world space.
    void WorldPoints(std::vector<Vector3>& out) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace platform

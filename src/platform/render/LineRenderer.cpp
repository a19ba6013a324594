/*
 * Holds a list of points with a width and a colour for each end, and hands it out in world space.
 * Enabling and disabling enter the component in EnabledSet and take it out again, while
 * WorldPoints converts the points each time it is asked.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledSet.h"

namespace platform {

GW_REFLECT(LineRenderer) {
    t.Field("points", &LineRenderer::points);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
}

void LineRenderer::OnEnable() { EnabledSet<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { EnabledSet<LineRenderer>::Remove(this); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // The list does not grow here: an index outside it is ignored, so the count has to be set
    // first.
    if (index >= 0 && index < positionCount()) points[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points[index] : Vector3::zero();
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    for (const Vector3& point : points)
        out.push_back(useWorldSpace ? point : transform()->TransformPoint(point));
    // A closed line of 4 points gives 5. With 2 points the way back would only retrace the same
    // segment.
    if (loop && points.size() > 2) out.push_back(out.front());
}

} // namespace platform

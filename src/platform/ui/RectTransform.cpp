#include "platform/ui/RectTransform.h"

#include "platform/core/Reflect.h"

#include <algorithm>

namespace platform {

GW_REFLECT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect Rect::Intersect(const Rect& other) const {
    float left = std::max(xMin(), other.xMin());
    float bottom = std::max(yMin(), other.yMin());
    float right = std::min(xMax(), other.xMax());
    float top = std::min(yMax(), other.yMax());
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

Rect RectTransform::Compute(const Rect& parent) const {
    Vector2 low(parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height);
    Vector2 high(parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height);
    Vector2 size((high.x - low.x) + sizeDelta.x, (high.y - low.y) + sizeDelta.y);
    Vector2 pivotPoint(low.x + (high.x - low.x) * pivot.x + anchoredPosition.x,
                       low.y + (high.y - low.y) * pivot.y + anchoredPosition.y);
    return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::Place(const Rect& parent, Canvas* canvas, float scale) {
    canvasRect_ = Compute(parent);
    screenRect_ = {canvasRect_.x * scale, canvasRect_.y * scale, canvasRect_.width * scale,
                   canvasRect_.height * scale};
    canvas_ = canvas;
}

Rect RectTransform::rect() const {
    return {-pivot.x * canvasRect_.width, -pivot.y * canvasRect_.height, canvasRect_.width,
            canvasRect_.height};
}

void RectTransform::SetSizeWithCurrentAnchors(const Vector2& size) {
    anchorMax = anchorMin;
    sizeDelta = size;
}

} // namespace platform

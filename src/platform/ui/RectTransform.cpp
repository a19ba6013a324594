/*
 * Turns anchors, pivot, offset and size into concrete rectangles. Place runs Compute and stores
 * the result in canvas units and, multiplied by the scale, in screen pixels. The other queries
 * read those stored rectangles, so a changed anchor or offset shows up in them only after the next
 * Place. The object's rotation is read at query time and affects only the corners and the hit
 * test.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Rectangles that don't overlap give a width or height of 0, not a negative size.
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
    // The pivot point sits at the pivot's fraction of the anchor span, not of the final size. With
    // a parent from 0 to 800, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and offset 10, the
    // span is 200 to 600, the size 420 and the pivot point 410, so the rectangle starts at 200.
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

float RectTransform::turnDegrees() const { return transform()->localEulerAngles().z; }

namespace {

/// A point turned about a centre by an angle given as its cosine and sine.
Vector2 TurnAbout(const Vector2& point, const Vector2& centre, float cosine, float sine) {
    const Vector2 offset(point.x - centre.x, point.y - centre.y);
    return {centre.x + offset.x * cosine - offset.y * sine,
            centre.y + offset.x * sine + offset.y * cosine};
}

} // namespace

Vector2 RectTransform::screenPivot() const {
    return {screenRect_.x + pivot.x * screenRect_.width,
            screenRect_.y + pivot.y * screenRect_.height};
}

std::array<Vector2, 4> RectTransform::ScreenCorners(const Rect& part) const {
    const float radians = turnDegrees() * Mathf::Deg2Rad;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const Vector2 centre = screenPivot();
    return {TurnAbout({part.xMin(), part.yMin()}, centre, cosine, sine),
            TurnAbout({part.xMin(), part.yMax()}, centre, cosine, sine),
            TurnAbout({part.xMax(), part.yMax()}, centre, cosine, sine),
            TurnAbout({part.xMax(), part.yMin()}, centre, cosine, sine)};
}

bool RectTransform::ScreenContains(const Vector2& point) const {
    // The point turned back about the pivot, against the unturned rectangle.
    const float radians = turnDegrees() * Mathf::Deg2Rad;
    // Negating only the sine reverses the turn, since the cosine is the same for both directions.
    return screenRect_.Contains(
        TurnAbout(point, screenPivot(), std::cos(radians), -std::sin(radians)));
}

void RectTransform::SetSizeWithCurrentAnchors(const Vector2& size) {
    // With both anchors at one point the span is 0, so sizeDelta alone is the size.
    anchorMax = anchorMin;
    sizeDelta = size;
}

} // namespace platform

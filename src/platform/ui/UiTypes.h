#pragma once

// Small value types shared by the UI widgets.

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Vector2.h"

namespace platform {

/// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so that neighbouring widgets share their border pixels.
    bool Contains(const Vector2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    /// The overlap of two rectangles (empty, with zero size, when they do not overlap).
    Rect Intersect(const Rect& other) const;

    static void Reflect(TypeBuilder<Rect>& t) {
        t.Field("x", &Rect::x);
        t.Field("y", &Rect::y);
        t.Field("width", &Rect::width);
        t.Field("height", &Rect::height);
    }
};

/// Padding inside a layout group, in canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void Reflect(TypeBuilder<RectOffset>& t) {
        t.Field("left", &RectOffset::left);
        t.Field("right", &RectOffset::right);
        t.Field("top", &RectOffset::top);
        t.Field("bottom", &RectOffset::bottom);
    }
};

/// Where text or laid-out children sit inside their rectangle.
GW_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight)

/// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
/// 1 upper, 0.5 middle, 0 lower.
inline float VerticalFraction(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

/// The way a slider or scrollbar grows: its value 0 is at the first named end.
GW_ENUM(SlideDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

} // namespace platform

#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiTypes.h"

#include <array>

namespace platform {

class Canvas;

/// The rectangle of a UI object, beside its Transform: anchors in the parent's rectangle
/// (fractions), a pivot (fraction of its own size), an offset of the pivot from the anchors
/// and a size added to the anchors' span. Values are in canvas units (the canvas's reference
/// resolution); the layout pass computes the resulting rectangles every frame.
class RectTransform : public Component {
    GW_OBJECT(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;    ///< canvas units from the anchors' pivot point
    Vector2 sizeDelta{100, 100}; ///< canvas units added to the anchors' span

    /// The rectangle in its own frame, relative to the pivot (as laid out last).
    Rect rect() const;
    /// The rectangle in canvas units, origin at the canvas's lower-left corner.
    const Rect& canvasRect() const { return canvasRect_; }
    /// The rectangle in screen pixels, origin at the screen's lower-left corner.
    const Rect& screenRect() const { return screenRect_; }
    /// The root canvas this rectangle was last laid out in (null before the first layout).
    Canvas* canvas() const { return canvas_; }

    /// Degrees, counter-clockwise on screen, by which the rectangle is drawn turned about its
    /// pivot: its object's local rotation about z. Only the rectangle's own image and hit area
    /// turn; texts stay level and children are laid out unturned.
    float turnDegrees() const;
    /// Corners of a part of the screen rectangle (screen pixels, y up) as drawn: turned with
    /// the rectangle about its pivot. Order: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> ScreenCorners(const Rect& part) const;
    /// Whether a screen point lies on the rectangle as drawn, turned (edges included).
    bool ScreenContains(const Vector2& point) const;

    /// Sets a fixed size with anchors at one point (both anchors equal).
    void SetSizeWithCurrentAnchors(const Vector2& size);

    /// Places this rectangle inside a parent rectangle (canvas units) and stores the result.
    void Place(const Rect& parent, Canvas* canvas, float scale);
    /// Where Place would put it, without storing.
    Rect Compute(const Rect& parent) const;

private:
    /// The pivot point in screen pixels, as laid out last.
    Vector2 screenPivot() const;

    Rect canvasRect_;
    Rect screenRect_;
    Canvas* canvas_ = nullptr;
};

} // namespace platform

#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {

/// A scroll view: dragging moves the content rectangle inside the viewport (which clips
/// what is drawn and hit), kept within the content's edges; optional scrollbars show and set
/// the position. A press on a control inside that moves further than a few pixels becomes a
/// drag of the view.
class ScrollRect : public UIBehaviour {
    GW_OBJECT(ScrollRect, UIBehaviour)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< the object's own rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    float scrollSensitivity = 40; ///< canvas units per wheel step

    /// Scrolls by mouse-wheel steps (the UI calls it for the view under the mouse).
    void Scroll(const Vector2& wheel);

    /// 0 at the left / bottom end, 1 at the right / top end.
    Vector2 normalizedPosition() const { return normalized_; }
    void SetNormalizedPosition(const Vector2& position);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data, bool inside) override;
    void OnPointerCancel() override { pointer_ = -1; }
    void OnDisable() override { pointer_ = -1; }

    /// The rectangle that clips the content (screen pixels).
    Rect viewRect() const;
    /// Keeps the content inside its bounds and syncs the scrollbars (the layout pass calls it
    /// after laying out the view and before its content).
    void UpdateBounds();

private:
    int pointer_ = -1;
    Vector2 normalized_{0, 1};
    Vector2 syncedScrollbar_{-1, -1};
};

} // namespace platform

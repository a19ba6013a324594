/*
 * Moves a content rectangle under a view by changing its anchoredPosition. Dragging and the wheel
 * shift it freely, without checking any limit; UpdateBounds then clamps it, derives the normalized
 * position from where it ended up and passes that to the scrollbars. A scrollbar value that
 * differs from the one last synced is taken as a request to move the content.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Reflect.h"

#include <algorithm>

namespace platform {

GW_REFLECT(ScrollRect) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

Rect ScrollRect::viewRect() const {
    if (RectTransform* view = viewport.get()) return view->screenRect();
    auto* own = GetComponent<RectTransform>();
    return own ? own->screenRect() : Rect{};
}

void ScrollRect::OnPointerDown(const PointerEventData& data) {
    // The first pointer down owns the drag; others are ignored until it is released or cancelled.
    if (pointer_ < 0) pointer_ = data.pointerId;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* moved = content.get();
    if (data.pointerId != pointer_ || !moved) return;
    // Pointer movement is divided by the scale to get canvas units: 30 at scale 1.5 moves the
    // content by 20. A switched-off axis contributes 0.
    Vector2 delta(horizontal ? data.delta.x / data.scale : 0,
                  vertical ? data.delta.y / data.scale : 0);
    moved->anchoredPosition += delta;
}

void ScrollRect::Scroll(const Vector2& wheel) {
    RectTransform* moved = content.get();
    // The wheel is ignored during a drag, so the two don't move the content at once.
    if (!moved || pointer_ >= 0) return;
    // Turning the wheel away shows what is above: the content moves down.
    if (vertical) moved->anchoredPosition.y -= wheel.y * scrollSensitivity;
    if (horizontal) moved->anchoredPosition.x -= wheel.x * scrollSensitivity;
}

void ScrollRect::OnPointerUp(const PointerEventData& data, bool) {
    if (data.pointerId == pointer_) pointer_ = -1;
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    // Stored before the content is looked up, so the getter returns the clamped position even when
    // there is nothing to move.
    normalized_ = {std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
    RectTransform* moved = content.get();
    auto* own = GetComponent<RectTransform>();
    if (!moved || !own) return;
    Rect view = viewport ? viewport->canvasRect() : own->canvasRect();
    Rect area = moved->canvasRect();
    float rangeX = std::max(0.0f, area.width - view.width);
    float rangeY = std::max(0.0f, area.height - view.height);
    // The offset that puts the content's left edge at the view's left minus the scrolled part.
    float wantX = view.x - normalized_.x * rangeX;
    // Vertically 1 is the top. With a view from 0 to 200 and content 500 high, the range is 300:
    // position 1 puts the content's bottom at -300 so the top edges meet, and position 0 puts it
    // at 0 so the bottom edges meet.
    float wantY = view.yMax() - area.height + (1 - normalized_.y) * rangeY;
    moved->anchoredPosition.x += wantX - area.x;
    moved->anchoredPosition.y += wantY - area.y;
}

void ScrollRect::UpdateBounds() {
    RectTransform* moved = content.get();
    auto* own = GetComponent<RectTransform>();
    if (!moved || !own) return;
    // The user dragged a scrollbar: it sets the position.
    Scrollbar* hBar = horizontalScrollbar.get();
    Scrollbar* vBar = verticalScrollbar.get();
    Vector2 wanted = normalized_;
    // The synced value starts at -1, which keeps a bar's initial value from moving the content
    // before the first sync.
    if (hBar && syncedScrollbar_.x >= 0 && hBar->value != syncedScrollbar_.x)
        wanted.x = hBar->value;
    if (vBar && syncedScrollbar_.y >= 0 && vBar->value != syncedScrollbar_.y)
        wanted.y = vBar->value;

    Rect view = viewport ? viewport->canvasRect() : own->canvasRect();
    // The content's rectangle is computed from its parent; the view is usually that parent.
    Rect parentRect = view;
    if (Transform* parent = moved->transform()->parent())
        if (auto* parentRectTransform = parent->gameObject()->GetComponent<RectTransform>())
            parentRect = parentRectTransform->canvasRect();
    // Computed afresh instead of reading canvasRect, because a drag or the wheel may have changed
    // the offset since the content was last placed.
    Rect area = moved->Compute(parentRect);
    float rangeX = std::max(0.0f, area.width - view.width);
    float rangeY = std::max(0.0f, area.height - view.height);
    if (wanted.x != normalized_.x || wanted.y != normalized_.y) {
        normalized_ = wanted;
        moved->anchoredPosition.x += (view.x - normalized_.x * rangeX) - area.x;
        moved->anchoredPosition.y +=
            (view.yMax() - area.height + (1 - normalized_.y) * rangeY) - area.y;
        // The clamp below needs the rectangle as it stands after the move.
        area = moved->Compute(parentRect);
    }
    // Clamp: the content never leaves a gap at an edge it could cover.
    float minX = view.x - rangeX, maxX = view.x;
    // Content shorter than the view has a range of 0, so both limits coincide and it is pinned to
    // the top: 120 high in a view from 0 to 200, it stays at 80.
    float minY = view.yMax() - area.height, maxY = minY + rangeY;
    float clampedX = std::clamp(area.x, minX, maxX);
    float clampedY = std::clamp(area.y, minY, maxY);
    moved->anchoredPosition.x += clampedX - area.x;
    moved->anchoredPosition.y += clampedY - area.y;
    // Without a range there is nothing to divide by, and the position falls back to the left and
    // top ends.
    normalized_.x = rangeX > 0 ? (view.x - clampedX) / rangeX : 0;
    normalized_.y = rangeY > 0 ? 1 - (clampedY - minY) / rangeY : 1;
    if (hBar) {
        hBar->size = area.width > 0 ? std::clamp(view.width / area.width, 0.0f, 1.0f) : 1;
        hBar->SetValueWithoutNotify(normalized_.x);
        // Read back from the bar, not copied from normalized_, so a value the bar adjusted itself
        // isn't mistaken for a user's change next time.
        syncedScrollbar_.x = hBar->value;
    }
    if (vBar) {
        vBar->size = area.height > 0 ? std::clamp(view.height / area.height, 0.0f, 1.0f) : 1;
        vBar->SetValueWithoutNotify(normalized_.y);
        syncedScrollbar_.y = vBar->value;
    }
}

} // namespace platform

// Pointer dispatch: presses, drags and releases go to the control a pointer went down on; a
// press that travels inside a scroll view becomes a drag of the view; the mouse hovering
// highlights.

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ValueControl.h"
#include "platform/ui/internal/UiState.h"

namespace platform {

using ui_detail::As;

namespace {

// A press that moves further than this inside a scroll view becomes a drag of the view.
constexpr float kDragThreshold = 10; ///< pixels

float ScaleOf(UIBehaviour* handler) {
    RectTransform* rect = handler->rectTransform();
    return rect && rect->canvas() ? rect->canvas()->scaleFactor() : 1.0f;
}

} // namespace

UiContext::PointerCapture* UiContext::FindCapture(int pointerId) {
    for (PointerCapture& capture : state_->captures)
        if (capture.pointerId == pointerId) return &capture;
    return nullptr;
}

void UiContext::DispatchPointers() {
    for (const Touch& touch : Input::pointers()) {
        PointerCapture* capture = FindCapture(touch.fingerId);
        if (touch.phase == TouchPhase::Began)
            BeginPress(touch, capture);
        else if (capture)
            MovePointer(touch, *capture);
    }
    DropEndedCaptures();
    UpdateHover();
}

void UiContext::BeginPress(const Touch& touch, PointerCapture* stale) {
    LayoutState& s = *state_;
    if (stale) {
        // A press whose release never came (input was reset): forget it first.
        if (UIBehaviour* target = stale->target.get()) target->OnPointerCancel();
        std::erase_if(s.captures,
                      [id = touch.fingerId](const PointerCapture& c) { return c.pointerId == id; });
    }
    const Element* hit = HitElement(touch.position);
    UIBehaviour* handler = HandlerFor(hit);
    s.captures.push_back(
        {touch.fingerId, handler, touch.position, touch.position, hit != nullptr, false});
    Input::SetPointerOverUi(touch.fingerId, hit != nullptr);
    if (!handler) return;
    PointerEventData data;
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    data.pressPosition = touch.position;
    data.scale = ScaleOf(handler);
    handler->OnPointerDown(data);
}

void UiContext::MovePointer(const Touch& touch, PointerCapture& capture) {
    PointerEventData data;
    data.pointerId = touch.fingerId;
    data.position = touch.position;
    data.pressPosition = capture.pressPosition;
    data.delta = touch.position - capture.lastPosition;
    UIBehaviour* target = capture.target.get();
    bool moved = data.delta.x != 0 || data.delta.y != 0;
    // A press on a control inside a scroll view that travels becomes a drag of the view.
    if (target && !capture.scrolling && moved &&
        (touch.position - capture.pressPosition).magnitude() > kDragThreshold &&
        !dynamic_cast<ValueControl*>(target) && !dynamic_cast<OnScreenJoystick*>(target) &&
        !dynamic_cast<ScrollRect*>(target)) {
        if (auto* view = target->GetComponentInParent<ScrollRect>();
            view && view->isActiveAndEnabled()) {
            target->OnPointerCancel();
            capture.target = view;
            capture.scrolling = true;
            target = view;
            PointerEventData start = data;
            start.position = capture.pressPosition;
            start.scale = ScaleOf(view);
            view->OnPointerDown(start);
        }
    }
    if (target) {
        data.scale = ScaleOf(target);
        if (moved) target->OnDrag(data);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            bool inside = touch.phase == TouchPhase::Ended &&
                          HandlerFor(HitElement(touch.position)) == target;
            target->OnPointerUp(data, inside);
        }
    }
    capture.lastPosition = touch.position;
    Input::SetPointerOverUi(touch.fingerId, capture.overUi);
}

// Captures of pointers that ended (or vanished) go.
void UiContext::DropEndedCaptures() {
    std::erase_if(state_->captures, [](const PointerCapture& capture) {
        for (const Touch& touch : Input::pointers())
            if (touch.fingerId == capture.pointerId)
                return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // The pointer vanished without a release: its control must not stay held.
        if (UIBehaviour* target = capture.target.get()) target->OnPointerCancel();
        return true;
    });
}

// The mouse hovering (no button held) highlights the control under it; its wheel scrolls the
// view around that control.
void UiContext::UpdateHover() {
    LayoutState& s = *state_;
    Selectable* hovered = nullptr;
    if (!Input::GetMouseButton(0)) {
        const Element* hit = HitElement(Input::mousePosition());
        Input::SetPointerOverUi(0, hit != nullptr);
        UIBehaviour* handler = HandlerFor(hit);
        hovered = As<Selectable>(handler);
        Vector2 wheel = Input::mouseScrollDelta();
        if (handler && (wheel.x != 0 || wheel.y != 0))
            if (auto* view = handler->GetComponentInParent<ScrollRect>();
                view && view->isActiveAndEnabled())
                view->Scroll(wheel);
    }
    if (s.highlighted.get() != hovered) {
        if (Selectable* previous = s.highlighted.get()) previous->SetHighlighted(false);
        if (hovered) hovered->SetHighlighted(true);
        s.highlighted = hovered;
    }
}

} // namespace platform

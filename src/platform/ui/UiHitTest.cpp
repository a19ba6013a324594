// Hit testing: the topmost raycast target under a point, and the control that takes it.

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/internal/UiState.h"

namespace platform {

using ui_detail::As;

// Searches backwards because Layout() records parents before children and canvases in ascending
// sort order, so the first match is the topmost. The result points into state_->elements, which
// the next Layout() clears.
const UiContext::Element* UiContext::HitElement(const Vector2& point) const {
    const auto& elements = state_->elements;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (!it->rect->ScreenContains(point)) continue;
        if (it->clipped && !it->clip.Contains(point)) continue;
        return &*it;
    }
    return nullptr;
}

// Climbs from the hit graphic towards the canvas until an enabled behaviour takes the pointer, so
// a press on a label inside a control reaches the control.
UIBehaviour* UiContext::HandlerFor(const Element* element) const {
    if (!element) return nullptr;
    for (Transform* t = element->graphic->transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components())
            if (auto* handler = As<UIBehaviour>(component.get());
                handler && handler->isActiveAndEnabled() && handler->TakesPointer())
                return handler;
        // Tested after the components, so the canvas's own object still gets its turn before the
        // climb ends.
        if (element->rect->canvas() && t->gameObject() == element->rect->canvas()->gameObject())
            break;
    }
    return nullptr;
}

Graphic* UiContext::RaycastTop(const Vector2& point) {
    Layout();
    const Element* hit = HitElement(point);
    return hit ? hit->graphic : nullptr;
}

UIBehaviour* UiContext::ControlAt(const Vector2& point) {
    Layout();
    return HandlerFor(HitElement(point));
}

} // namespace platform

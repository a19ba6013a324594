// Layout: every active root canvas in sort order, each object placed in its parent's rectangle,
// with the graphics to draw, the controls and the clip of the scroll views around them noted.

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ValueControl.h"
#include "platform/ui/internal/UiState.h"

#include <algorithm>

namespace platform {

using ui_detail::As;
using ui_detail::Find;

void UiContext::Layout() {
    LayoutState& s = *state_;
    // Canvases of a world that is gone read as dead references.
    std::erase_if(s.registered, [](const Ref<Canvas>& c) { return !c; });
    canvases_.clear();
    for (const Ref<Canvas>& canvas : s.registered)
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas())
            canvases_.push_back(canvas.get());
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    s.elements.clear();
    s.joysticks.clear();
    s.boundControls.clear();
    s.selectables.clear();
    for (Canvas* canvas : canvases_)
        LayoutCanvas(*canvas);
}

void UiContext::LayoutCanvas(Canvas& canvas) {
    LayoutState& s = *state_;
    s.canvas = &canvas;
    s.scale = canvas.ScaleFor(screenWidth_, screenHeight_);
    canvas.SetScaleFactor(s.scale);
    Rect screen{0, 0, static_cast<float>(screenWidth_) / s.scale,
                static_cast<float>(screenHeight_) / s.scale};
    // A root canvas always spans the screen.
    if (auto* rect = canvas.GetComponent<RectTransform>()) {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0, 0};
        rect->sizeDelta = {0, 0};
    }
    Visit(*canvas.gameObject(), screen, Rect{}, false, nullptr);
}

void UiContext::Visit(GameObject& object, const Rect& parentRect, const Rect& parentClip,
                      bool parentClipped, ScrollRect* enclosing) {
    if (!object.activeInHierarchy()) return;
    LayoutState& s = *state_;
    Rect own = parentRect;
    Rect clip = parentClip;
    bool clipped = parentClipped;
    auto* rect = Find<RectTransform>(object);
    if (rect) {
        Place(*rect, parentRect, enclosing, clip, clipped);
        own = rect->canvasRect();
    }
    Graphic* graphic = nullptr;
    ScrollRect* scroll = NoteComponents(object, graphic);
    if (graphic && rect) s.elements.push_back({graphic, rect, clip, clipped});
    if (scroll) {
        enclosing = scroll;
        if (!scroll->viewport && rect) {
            clip = clipped ? clip.Intersect(rect->screenRect()) : rect->screenRect();
            clipped = true;
        }
    }
    if (auto* group = Find<LayoutGroup>(object); group && group->enabled() && rect) {
        group->CollectChildren(s.children);
        group->Arrange(own, s.children);
    }
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        Visit(*transform->GetChild(i)->gameObject(), own, clip, clipped, enclosing);
}

// Places a rectangle in its parent's, sized to its content where a fitter asks; a scroll
// view's viewport clips what lies inside it.
void UiContext::Place(RectTransform& rect, const Rect& parentRect, ScrollRect* enclosing,
                      Rect& clip, bool& clipped) {
    LayoutState& s = *state_;
    rect.Place(parentRect, s.canvas, s.scale);
    GameObject& object = *rect.gameObject();
    if (auto* fitter = Find<ContentSizeFitter>(object); fitter && fitter->enabled()) {
        // Placed once first: a flexible grid needs its width to count its rows.
        Vector2 preferred = PreferredSizeOf(rect);
        if (fitter->horizontalFit == ContentSizeFitter::FitMode::PreferredSize)
            rect.sizeDelta.x =
                preferred.x - (rect.anchorMax.x - rect.anchorMin.x) * parentRect.width;
        if (fitter->verticalFit == ContentSizeFitter::FitMode::PreferredSize)
            rect.sizeDelta.y =
                preferred.y - (rect.anchorMax.y - rect.anchorMin.y) * parentRect.height;
        rect.Place(parentRect, s.canvas, s.scale);
    }
    // A scroll view's content is kept within bounds once its size is known.
    if (enclosing && enclosing->content.unchecked() == &rect && enclosing->content) {
        enclosing->UpdateBounds();
        rect.Place(parentRect, s.canvas, s.scale);
    }
    if (enclosing && enclosing->viewport.unchecked() == &rect && enclosing->viewport) {
        clip = clipped ? clip.Intersect(rect.screenRect()) : rect.screenRect();
        clipped = true;
    }
}

// Notes the object's controls for input and tinting and brings their visuals up to date;
// `graphic` gets its first active graphic. Its active scroll view, or null.
ScrollRect* UiContext::NoteComponents(GameObject& object, Graphic*& graphic) {
    LayoutState& s = *state_;
    ScrollRect* scroll = nullptr;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* g = As<Graphic>(c)) {
            if (!graphic && g->isActiveAndEnabled()) graphic = g;
        } else if (auto* control = As<ValueControl>(c)) {
            if (!control->isActiveAndEnabled()) continue;
            control->UpdateVisuals();
            s.selectables.emplace_back(control);
            if (control->leverIndex >= 0 || control->switchIndex >= 0)
                s.boundControls.emplace_back(control);
        } else if (auto* toggle = As<Toggle>(c)) {
            if (!toggle->isActiveAndEnabled()) continue;
            toggle->UpdateGraphic();
            s.selectables.emplace_back(toggle);
        } else if (auto* selectable = As<Selectable>(c)) {
            if (selectable->isActiveAndEnabled()) s.selectables.emplace_back(selectable);
        } else if (auto* joystick = As<OnScreenJoystick>(c)) {
            if (joystick->isActiveAndEnabled()) s.joysticks.emplace_back(joystick);
        } else if (auto* view = As<ScrollRect>(c)) {
            if (view->isActiveAndEnabled()) scroll = view;
        }
    }
    return scroll;
}

} // namespace platform

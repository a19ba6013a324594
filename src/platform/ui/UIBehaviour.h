#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace platform {

class Canvas;
class RectTransform;

/// What a UI control learns about a pointer.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;      ///< screen pixels, origin bottom left
    Vector2 pressPosition; ///< where the pointer went down
    Vector2 delta;         ///< pixels since the last event
    float scale = 1;       ///< screen pixels per canvas unit of the control's canvas
};

/// Base of the UI behaviours that take pointers: the UI sends a pointer that went down on
/// one of their graphics (or a child's) to the nearest such behaviour above the graphic.
class UIBehaviour : public Behaviour {
    GW_OBJECT(UIBehaviour, Behaviour)
public:
    /// False makes pointers pass to the next behaviour above (a disabled control still
    /// blocks: its graphic takes the pointer but nothing happens).
    virtual bool TakesPointer() const { return true; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    /// The pointer was lifted (inside: over this control).
    virtual void OnPointerUp(const PointerEventData&, bool /*inside*/) {}
    /// A press that ended up being a drag of a scroll view: forget the press.
    virtual void OnPointerCancel() {}

    RectTransform* rectTransform() const;
};

} // namespace platform

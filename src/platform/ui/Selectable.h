#pragma once

#include "platform/core/EventList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIBehaviour.h"

namespace platform {

/// Base of the controls (Button, Toggle, Slider, Scrollbar): the interactable flag, the
/// colour tint of the target graphic per state, and the pointer-down and pointer-released
/// notifications (bound calls from scene data and listeners from code).
class Selectable : public UIBehaviour {
    GW_OBJECT(Selectable, UIBehaviour)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; ///< tinted by state; the object's own graphic when unset
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    EventList onPointerDown;
    /// Runs when the pointer that pressed the control is lifted, after the control's last
    /// value change of that press.
    EventList onPointerUp;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool isPressed() const { return pressedBy_ >= 0; }
    /// Set by the UI for the control under the mouse.
    void SetHighlighted(bool value) { highlighted_ = value; }

    bool TakesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data, bool inside) override;
    void OnPointerCancel() override;
    void OnDisable() override;

    /// Tints the target graphic for the current state (the layout pass calls it).
    void UpdateTint();

protected:
    /// The control's own reaction; called only while interactable.
    virtual void Pressed(const PointerEventData&) {}
    virtual void Released(const PointerEventData&, bool /*inside*/) {}
    int pressedBy_ = -1;
    bool highlighted_ = false;
};

} // namespace platform

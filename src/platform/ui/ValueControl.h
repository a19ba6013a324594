#pragma once

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace platform {

/// The part Slider and Scrollbar share: a value moved by a pointer along one axis of a
/// track, a handle placed by the value, value-changed listeners that run only when the value
/// changes, and keyboard / gamepad bindings that move the control like a finger would.
class ValueControl : public Selectable {
    GW_OBJECT(ValueControl, Selectable)
public:
    float value = 0;
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectTransform> handleRect;
    ValueEvent<float> onValueChanged;
    /// Index of the lever binding that moves this control (-1: none). A bound lever key or
    /// axis sets the value as a finger would and its release sends the pointer-released
    /// notification.
    int leverIndex = -1;
    /// Index of the switch binding that moves this control (-1: none): held is the maximum,
    /// release sends the pointer-released notification.
    int switchIndex = -1;

    /// Sets the value (clamped and snapped as the control requires); onValueChanged runs
    /// only when the value changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue) { value = Constrain(newValue); }
    /// Sends the pointer-released notification as if a finger had been lifted (scenarios).
    void NotifyPointerUp() { onPointerUp.Invoke(); }

    virtual float minimum() const { return 0; }
    virtual float maximum() const { return 1; }
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;

    void OnDrag(const PointerEventData& data) override;
    /// Moves the control from its lever or switch binding (the UI's frame step calls it).
    void ApplyBoundInput();
    /// Places the handle (and fill) for the current value (the layout pass calls it).
    virtual void UpdateVisuals() = 0;
    void OnDisable() override;

protected:
    void Pressed(const PointerEventData& data) override;
    /// The value a pointer at this screen position gives.
    float ValueAt(const Vector2& screenPosition) const;
    virtual float Constrain(float newValue) const;
    /// Fraction of the track the handle covers (0 for a slider's point handle).
    virtual float handleFraction() const { return 0; }
    bool horizontal() const {
        return direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
    }
    Rect trackRect() const;

    float grabOffset_ = 0; ///< pixels between the pointer and the handle's centre
    bool boundInputActive_ = false;
};

} // namespace platform

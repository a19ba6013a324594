#pragma once

#include "platform/core/Enum.h"
#include "platform/input/InputBindings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

#include <string>

namespace platform {

/// Which registry a joystick writes its axes into.
GW_ENUM(AxisRegistryKind, Joystick, Virtual)

/// An on-screen stick: dragging its knob up to movementRange from the centre writes the two
/// named axes (-1..1, right and up positive); releasing it, or switching it off, puts both
/// back to 0. A bound keyboard or gamepad stick moves it the same way.
///
/// As a touch pad (mode TouchPad, e.g. the camera's drag area) the axes follow the finger's
/// movement instead: a frame's movement of movementRange is full deflection, and a frame
/// without movement reads 0.
class OnScreenJoystick : public UIBehaviour {
    GW_OBJECT(OnScreenJoystick, UIBehaviour)
public:
    GW_MEMBER_ENUM(Mode, Stick, TouchPad)

    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    AxisRegistryKind registry = AxisRegistryKind::Joystick;
    float movementRange = 100; ///< canvas units from the centre to full deflection
    Ref<RectTransform> knob;   ///< moved with the finger; optional
    JoystickSlot inputSlot = JoystickSlot::None;
    Mode mode = Mode::Stick;

    Vector2 axes() const { return axes_; }
    bool isDragged() const { return pointer_ >= 0; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data, bool inside) override;
    void OnPointerCancel() override;
    void OnDisable() override;
    /// Moves the stick from its keyboard or gamepad binding (the UI's frame step calls it).
    void ApplyBoundInput();

private:
    void SetAxes(const Vector2& value);
    void MoveTo(const PointerEventData& data);

    Vector2 axes_;
    int pointer_ = -1;
    Vector2 centre_;
    bool boundInputActive_ = false;
    bool movedThisFrame_ = false;
};

} // namespace platform

#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/ValueEvent.h"

namespace platform {

/// An on/off control: a click flips isOn and reports the new value; the graphic (a check
/// mark) is shown while on.
class Toggle : public Selectable {
    GW_OBJECT(Toggle, Selectable)
public:
    bool isOn = false;
    Ref<Graphic> graphic;
    ValueEvent<bool> onValueChanged;

    /// Sets the value; onValueChanged runs only when it changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    /// Shows the graphic for the current value (the layout pass calls it).
    void UpdateGraphic();

protected:
    void Released(const PointerEventData& data, bool inside) override;
};

} // namespace platform

#pragma once

#include "platform/ui/Selectable.h"

#include <functional>

namespace platform {

/// A control that runs onClick when a pointer pressed on it is lifted over it.
class Button : public Selectable {
    GW_OBJECT(Button, Selectable)
public:
    EventList onClick;

    /// Clicks the button from code (does nothing when not interactable or not active).
    void Press();

    /// Called on every click of every button before its onClick (the click's sound); none
    /// when not set.
    static void SetClickFeedback(std::function<void()> feedback);

protected:
    void Released(const PointerEventData& data, bool inside) override;
};

} // namespace platform

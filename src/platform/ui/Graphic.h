#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace platform {

/// Base of everything a canvas draws (Image, RawImage, Text). A graphic with raycastTarget
/// takes the pointers that land on it, even without a control to receive them.
class Graphic : public Behaviour {
    GW_OBJECT(Graphic, Behaviour)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// The colour as drawn: color times the tint of a control that uses this graphic.
    Color drawColor() const;
    /// Set by a Button, Toggle, Slider or Scrollbar whose target this graphic is.
    void SetTint(const Color& tint) { tint_ = tint; }

private:
    Color tint_ = Color::white();
};

} // namespace platform

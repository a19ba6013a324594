#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Construction {

/// The D/R gear selector of the general drive controls: the forward indicator with its image
/// and button, and the reverse one. It comes up, and is left, showing the forward gear.
class DefaultGear : public platform::Behaviour {
    GW_OBJECT(DefaultGear, platform::Behaviour)
public:
    platform::Ref<platform::GameObject> gearD, gearR;
    platform::Ref<platform::Image> gearDImage, gearRImage;
    platform::Ref<platform::Button> gearDButton, gearRButton;

    /// Shows the reverse gear (true) or the forward gear (false).
    void ShowGear(bool reverse);
    bool showsReverse() const { return showsReverse_; }

    void OnEnable() override { ShowGear(false); }
    void OnDisable() override { ShowGear(false); }

private:
    bool showsReverse_ = false;
};

} // namespace Construction

/*
 * Switches the gear selector between its forward and reverse parts, turning one set on and the
 * other off in the same call. Each reference may be unset and is then skipped; showsReverse still
 * reports the last gear asked for.
 */
#include "vehicles/controls/DefaultGear.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(DefaultGear) {
    t.Field("gearD", &DefaultGear::gearD);
    t.Field("gearR", &DefaultGear::gearR);
    t.Field("gearDImage", &DefaultGear::gearDImage);
    t.Field("gearRImage", &DefaultGear::gearRImage);
    t.Field("gearDButton", &DefaultGear::gearDButton);
    t.Field("gearRButton", &DefaultGear::gearRButton);
}

void DefaultGear::ShowGear(bool reverse) {
    showsReverse_ = reverse;
    if (gearD) gearD->SetActive(!reverse);
    if (gearDImage) gearDImage->SetEnabled(!reverse);
    if (gearDButton) gearDButton->SetEnabled(!reverse);
    if (gearR) gearR->SetActive(reverse);
    if (gearRButton) gearRButton->SetEnabled(reverse);
    if (gearRImage) gearRImage->SetEnabled(reverse);
}

} // namespace Construction

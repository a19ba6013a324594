#include "vehicles/controls/ScreenCarsControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ScreenCarsControl) {
    t.Field("type", &ScreenCarsControl::type);
    t.Field("ScreenMode", &ScreenCarsControl::ScreenMode);
    t.Field("useGeneralDriveControls", &ScreenCarsControl::useGeneralDriveControls);
}

} // namespace Construction

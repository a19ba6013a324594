/*
 * Registers the marker type with reflection; it has no reflected fields.
 */
#include "vehicles/controls/CommonOnScreenControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(CommonOnScreenControl) {}

} // namespace Construction

/*
 * Registers CarAddons for reflection, with no fields or methods to list.
 */
#include "vehicles/CarAddons.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(CarAddons) {}

} // namespace Construction

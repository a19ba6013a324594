/*
 * Registers MovingObject with reflection, exposing no fields or methods of its own.
 */
#include "zones/MovingObject.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(MovingObject) {}

} // namespace Construction

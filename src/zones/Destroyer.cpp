/*
 * Registers Destroyer for reflection with no fields, as a pure marker.
 */
#include "zones/Destroyer.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Destroyer) {}

} // namespace Construction

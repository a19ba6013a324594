/*
 * Registers Drill for reflection with no fields, as a pure marker.
 */
#include "zones/Drill.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Drill) {}

} // namespace Construction

/*
 * Registers the blade marker for reflection, with no fields or methods.
 */
#include "machines/bulldozer/BulldozerShield.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(BulldozerShield) {}

} // namespace Construction

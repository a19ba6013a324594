/*
 * Exposes the placing flag to reflection; it has no behaviour.
 */
#include "machines/paver/PlacerMech.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(PlacerMech) { t.Field("IsPlacing", &PlacerMech::IsPlacing); }

} // namespace Construction

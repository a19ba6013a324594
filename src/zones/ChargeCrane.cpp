/*
 * Registers the outlet's steam effect object under the name steamParticles.
 */
#include "zones/ChargeCrane.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(ChargeCrane) { t.Field("steamParticles", &ChargeCrane::steamParticles); }

} // namespace Construction

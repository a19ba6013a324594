#include "zones/Deformable.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Deformable) {}

} // namespace Construction

#include "ground/Deformer.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(Deformer) {}

} // namespace Construction

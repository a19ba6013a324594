#include "platform/mesh/MeshFilter.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }

} // namespace platform

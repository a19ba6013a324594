/*
 * Registers three content types with reflection; none lists a field here.
 */
#include "platform/core/Asset.h"

#include "platform/core/FieldJson.h"

namespace platform {

GW_REFLECT(Asset) {}
GW_REFLECT(ScriptableObject) {}
GW_REFLECT(Template) {}

} // namespace platform

#include "navigation/NavPoint.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(NavPoint) {
    t.Field("navLinks", &NavPoint::navLinks);
    t.Field("playerTag", &NavPoint::playerTag);
}

} // namespace Construction

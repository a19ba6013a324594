#include "materials/scoops/KDMScoopControl.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(KDMScoopControl) {
    t.Field("isScoopActive", &KDMScoopControl::isScoopActive);
    t.Field("underGround", &KDMScoopControl::underGround);
}

} // namespace Construction

#include "materials/scoops/QuarryExcavatorDoor.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(QuarryExcavatorDoor) {
    t.Field("ANGLE_FOR_UPPED", &QuarryExcavatorDoor::ANGLE_FOR_UPPED);
    t.Field("ANGLE_FOR_FILLED", &QuarryExcavatorDoor::ANGLE_FOR_FILLED);
    t.Field("ANGLE_FOR_DOWNED", &QuarryExcavatorDoor::ANGLE_FOR_DOWNED);
    t.Field("state", &QuarryExcavatorDoor::state);
    t.Field("groundParticle", &QuarryExcavatorDoor::groundParticle);
}

bool QuarryExcavatorDoor::CheckForReceiveContent() {
    const float angle = BucketAngle(transform()->forward());
    platform::Log::Info(platform::FloatToString(angle));
    if (state != ScoopState::Upped) {
        if (state != ScoopState::Initialed || !(angle < ANGLE_FOR_UPPED)) return false;
        // Curled far enough: the same frame may already count as lifted out.
        state = ScoopState::Upped;
    }
    if (angle > ANGLE_FOR_FILLED) {
        state = ScoopState::Filled;
        return true;
    }
    return false;
}

bool QuarryExcavatorDoor::CheckForGiveContent() {
    return OpenedForDumping(state, ANGLE_FOR_DOWNED);
}

void QuarryExcavatorDoor::OnEmpty() {
    if (groundParticle) groundParticle->Play();
}

} // namespace Construction

/*
 * Judges from the bucket's angle when a scooping movement is complete. CheckForReceiveContent
 * moves the state on by at most one step per call, and CheckForGiveContent leaves the dumping
 * decision to the shared scoop code.
 */
#include "materials/scoops/ExcavatorScoop.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(ExcavatorScoop) {
    t.Field("state", &ExcavatorScoop::state);
    t.Field("groundParticle", &ExcavatorScoop::groundParticle);
}

bool ExcavatorScoop::CheckForReceiveContent() {
    const float angle = BucketAngle(transform()->forward());
    if (angle < ANGLE_FOR_UPPED && state == ScoopState::Initialed) {
        platform::Log::Info("Upped " + platform::FloatToString(angle));
        state = ScoopState::Upped;
        return false;
    }
    // Filling needs the low angle first: 30, 50, then 85 degrees gives Upped, no change, then
    // Filled, and only that last call returns true.
    if (angle > ANGLE_FOR_FILLED && state == ScoopState::Upped) {
        platform::Log::Info("Filled " + platform::FloatToString(angle));
        state = ScoopState::Filled;
        return true;
    }
    return false;
}

bool ExcavatorScoop::CheckForGiveContent() { return OpenedForDumping(state, ANGLE_FOR_DOWNED); }

void ExcavatorScoop::OnEmpty() {
    if (groundParticle) groundParticle->Play();
}

} // namespace Construction

/*
 * Turns the bucket's tilt about its right axis into the two answers ScoopControl::Update polls,
 * keeping no state between frames.
 */
#include "materials/scoops/FrontalLoaderScoop.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(FrontalLoaderScoop) {}

bool FrontalLoaderScoop::CheckForReceiveContent() {
    // Level reads 90, so a BucketAngle of 130 gives 40, past 35, and counts as scooping; 55 gives
    // -35 and counts as dumping.
    return BucketAngle(transform()->right()) - 90 > ANGLE_FOR_RECEIVE;
}

bool FrontalLoaderScoop::CheckForGiveContent() {
    return BucketAngle(transform()->right()) - 90 < ANGLE_FOR_GIVE;
}

} // namespace Construction

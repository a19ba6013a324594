/*
 * Animates the two belts of a tracked vehicle by calling TrackAnimation::Apply from Update, with
 * the belt layout, the object's Rigidbody and the names of the drive and turn axes.
 */
#include "machines/common/TracksMachinesController.h"

#include "machines/common/TrackAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Construction {

GW_REFLECT(TracksMachinesController) {
    t.Field("leftTrack", &TracksMachinesController::leftTrack);
    t.Field("rightTrack", &TracksMachinesController::rightTrack);
    t.Field("isNeedX", &TracksMachinesController::isNeedX);
    t.Method("ApllyTrackOffset", &TracksMachinesController::ApllyTrackOffset);
}

void TracksMachinesController::Update() { ApllyTrackOffset(); }

// The layout is built on each call, so a change to isNeedX counts from the next one. Without a
// Rigidbody the speed is 0 and only turning shifts the belts.
void TracksMachinesController::ApllyTrackOffset() {
    // The offset shrinks forward; the first belt's turn shift shrinks it too.
    const TrackAnimation::Layout layout{isNeedX, -1, -1};
    TrackAnimation::Apply(leftTrack.get(), rightTrack.get(), layout,
                          GetComponent<platform::Rigidbody>(), "ExcavatorMovingVertical",
                          "ExcavatorMovingHorizontal");
}

} // namespace Construction

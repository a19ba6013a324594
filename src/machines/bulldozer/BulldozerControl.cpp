/*
 * Scrolls the textures of the bulldozer's two belts every frame. Update passes the first two
 * renderers, the object's Rigidbody and two axis names to TrackAnimation::Apply, which reads the
 * input and shifts the offsets. Start only reports a list that is too short; the animation runs
 * all the same with whatever belts there are.
 */
#include "machines/bulldozer/BulldozerControl.h"

#include "machines/common/TrackAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Construction {

namespace {

// The bulldozer's belts run along the texture's x axis, the offset growing forward.
constexpr TrackAnimation::Layout kBulldozerBelts{true, 1, 1};

} // namespace

GW_REFLECT(BulldozerControl) {
    t.Field("trackMaterials", &BulldozerControl::trackMaterials);
    t.Method("ApllyTrackOffset", &BulldozerControl::ApllyTrackOffset);
}

void BulldozerControl::Start() {
    if (trackMaterials.size() < 2)
        platform::Log::Error("BulldozerControl on " + GetName() + ": trackMaterials holds " +
                             std::to_string(trackMaterials.size()) +
                             " belts, needs 2; the missing belts stay still");
}

void BulldozerControl::Update() { ApllyTrackOffset(); }

void BulldozerControl::ApllyTrackOffset() {
    // The size is tested before each index, so a list of one gives a null second belt, which the
    // animation skips.
    platform::MeshRenderer* first = trackMaterials.size() > 0 ? trackMaterials[0].get() : nullptr;
    platform::MeshRenderer* second = trackMaterials.size() > 1 ? trackMaterials[1].get() : nullptr;
    TrackAnimation::Apply(first, second, kBulldozerBelts, GetComponent<platform::Rigidbody>(),
                          "ExcavatorMovingVertical", "ExcavatorMovingHorizontal");
}

} // namespace Construction

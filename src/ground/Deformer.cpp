/*
 * Tracks whether the tool moved since its last update and opens a timed window for digging.
 */
#include "ground/Deformer.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace Construction {

GW_REFLECT(Deformer) {
    t.Field("_spacing", &Deformer::_spacing);
    t.Field("_ignoreTransformed", &Deformer::_ignoreTransformed);
    t.Field("canDeform", &Deformer::canDeform);
    t.Method("ScoopDeform", &Deformer::ScoopDeform);
    t.Method("CloseDeform", &Deformer::CloseDeform);
}

void Deformer::ScoopDeform() {
    canDeform = true;
    // Names the method by string, so it must match the name registered above.
    Invoke("CloseDeform", 1.0f);
}

void Deformer::Update() {
    platform::Transform* own = transform();
    const platform::Vector3 position = own->position();
    const platform::Quaternion rotation = own->rotation();
    const platform::Vector3 scale = own->lossyScale();
    // Exact comparison of world values: the slightest change counts, also one that comes from a
    // parent, such as the vehicle carrying the tool.
    _transformed =
        !(position == _lastPosition) || !(rotation == _lastRotation) || !(scale == _lastScale);
    _lastPosition = position;
    _lastRotation = rotation;
    _lastScale = scale;
}

} // namespace Construction

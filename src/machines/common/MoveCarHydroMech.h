#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// The sliding half of a hydraulic cylinder (a rod or a telescopic stage inside the barrel):
/// after the arms have moved in a frame, it slides its object from the local position it had
/// on the first frame along the line from `jointPointSource` to `jointPointDestination` by
/// the change in the distance between them, so it comes out as the pins part and goes back
/// as they close. `travelShare` scales the slide for the stages of a telescopic cylinder
/// (an inner stage travels the whole change, the outer ones a part of it).
///
/// The slide is measured in the frame of the object's parent, where its local position
/// lives, so the object stays on the line however it is turned. When the parent is the
/// barrel and carries a RotateCarHydroMech, the barrel is aimed first.
class MoveCarHydroMech : public platform::Behaviour {
    GW_OBJECT(MoveCarHydroMech, platform::Behaviour)
public:
    platform::Ref<platform::Transform> jointPointSource;      ///< the barrel's pin
    platform::Ref<platform::Transform> jointPointDestination; ///< the rod's pin
    platform::Vector3 startPosition; ///< the object's local position on the first frame
    float startDistance = 0;         ///< m between the pins on the first frame
    float travelShare = 1;           ///< share of the distance change the object slides

    /// Places the object for the pins' present distance; nothing without both pins.
    void Follow();

    void Start() override;
    void LateUpdate() override;

private:
    bool started_ = false;
};

} // namespace Construction

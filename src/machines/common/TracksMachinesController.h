#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"

namespace Construction {

/// Runs the belts of a tracked vehicle that has no machine behaviour of its own, every
/// frame, along the texture axis chosen by `isNeedX`.
class TracksMachinesController : public platform::Behaviour {
    GW_OBJECT(TracksMachinesController, platform::Behaviour)
public:
    platform::Ref<platform::MeshRenderer> leftTrack;  ///< first belt
    platform::Ref<platform::MeshRenderer> rightTrack; ///< second belt
    bool isNeedX = true; ///< shift along the texture's x axis (false: along y)

    void Update() override;

    /// One frame of belt animation.
    void ApllyTrackOffset();
};

} // namespace Construction

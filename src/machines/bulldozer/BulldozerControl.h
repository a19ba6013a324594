#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace Construction {

/// The bulldozer's running belts: the first two entries of `trackMaterials` are animated
/// every frame along the texture's x axis.
class BulldozerControl : public platform::Behaviour {
    GW_OBJECT(BulldozerControl, platform::Behaviour)
public:
    /// The belts: entry 0 the first, entry 1 the second; further entries are not animated.
    std::vector<platform::Ref<platform::MeshRenderer>> trackMaterials;

    void Start() override;
    void Update() override;

    /// One frame of belt animation.
    void ApllyTrackOffset();
};

} // namespace Construction

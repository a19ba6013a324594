#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <string>

namespace Construction {

/// The mixer truck's working equipment: the drum turns all the time, and the pour button
/// switches the concrete stream at the chute on and off. The stream carries the outlet, so a
/// form under the chute fills only while concrete runs into it.
class ConcreteMixerControl : public platform::Behaviour {
    GW_OBJECT(ConcreteMixerControl, platform::Behaviour)
public:
    /// Drum turn rate, degrees per second.
    static constexpr float kDrumSpeed = 20;

    std::string concreteFillInputTag;           ///< GUI event of the pour button
    platform::Ref<platform::Behaviour> spawner; ///< the machine's concrete-zone tracker
    platform::Ref<platform::GameObject> concreteFillParticle; ///< the visible stream
    platform::Ref<platform::Transform> tube;                  ///< the drum

    /// The pour button: above 0.5 starts the stream, anything else stops it.
    void FillConcrete(float value);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
};

} // namespace Construction

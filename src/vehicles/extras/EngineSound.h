#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"

namespace Construction {

class VehiclePhysics;

/// The engine hum of a vehicle: a looping source that plays while the vehicle exists, its
/// pitch rising from `idlePitch` to `fullPitch` with the engine speed (or, for machines whose
/// engine speed does not follow the wheels, with the road speed).
class EngineSound : public platform::Behaviour {
    GW_OBJECT(EngineSound, platform::Behaviour)
public:
    platform::Ref<platform::AudioSource> engineSound;
    float idlePitch = 0.8f; ///< at idle and standstill
    float fullPitch = 1.8f; ///< at the red line or the top speed

    void Start() override;
    void Update() override;

private:
    platform::Ref<VehiclePhysics> physics_;
};

} // namespace Construction

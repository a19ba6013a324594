/*
 * Turns engine speed and road speed into the pitch of a looping sound. `Start` finds the physics
 * and starts the loop at idle pitch; `Update` sets the pitch afresh each frame and leaves it alone
 * while the source or the physics is absent.
 */
#include "vehicles/extras/EngineSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/math/Mathf.h"
#include "vehicles/extras/MachineNoises.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(EngineSound) {
    t.Field("engineSound", &EngineSound::engineSound);
    t.Field("idlePitch", &EngineSound::idlePitch);
    t.Field("fullPitch", &EngineSound::fullPitch);
}

void EngineSound::Start() {
    physics_ = GetComponent<VehiclePhysics>();
    // Every machine with an engine makes the noises its parts call for.
    if (!GetComponent<MachineNoises>()) gameObject()->AddComponent<MachineNoises>();
    if (platform::AudioSource* source = engineSound.get()) {
        source->loop = true;
        source->group = platform::SoundGroup::Engine;
        source->pitch = idlePitch;
        source->Play();
    }
}

void EngineSound::Update() {
    platform::AudioSource* source = engineSound.get();
    VehiclePhysics* physics = physics_.get();
    if (!source || !physics) return;
    float range = physics->maxEngineRPM - physics->minEngineRPM;
    float byEngine = range > 0 ? (physics->engineRPM - physics->minEngineRPM) / range : 0;
    // The absolute value makes reversing raise the pitch as driving forward does.
    float bySpeed = physics->maxspeed > 0 ? std::fabs(physics->speed) / physics->maxspeed : 0;
    // The larger share wins: with the engine at 0.25 of its range and the road speed at 0.5 of its
    // top, the default pitch is 0.8 + 0.5 * 1.0 = 1.3.
    float load = platform::Mathf::Clamp01(std::max(byEngine, bySpeed));
    source->pitch = platform::Mathf::Lerp(idlePitch, fullPitch, load);
}

} // namespace Construction

/*
 * Advances the boring machine while its stick is held past a threshold and drives the cutter head,
 * particles and sound along with it. Update works out the state, moves the machine, then reports
 * through onChangeState, whose built-in receiver is ReceiveState. Particles follow that report
 * every frame, whereas the sound is switched by Update itself and only when boring begins or ends.
 * Replacing the callback therefore takes away the particles but not the sound.
 */
#include "machines/drill/BoringMachineControl.h"

#include "machines/common/WorkModeHold.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(BoringMachineControl) {
    t.Field("state", &BoringMachineControl::state);
    t.Field("particlesBoring", &BoringMachineControl::particlesBoring);
    t.Field("audioBoring", &BoringMachineControl::audioBoring);
    t.Field("BoringMachineRotateAxis", &BoringMachineControl::BoringMachineRotateAxis);
    t.Field("cutterHead", &BoringMachineControl::cutterHead);
    t.Field("cutterSpinSpeed", &BoringMachineControl::cutterSpinSpeed);
    t.Field("isBoringSound", &BoringMachineControl::isBoringSound);
    t.Field("currentBoringState", &BoringMachineControl::currentBoringState);
    t.Field("boringState", &BoringMachineControl::boringState);
    t.Field("currentOffset", &BoringMachineControl::currentOffset);
    t.Field("minLocationOffset", &BoringMachineControl::minLocationOffset);
    t.Field("maxLocationOffset", &BoringMachineControl::maxLocationOffset);
    t.Method<bool>("BoringSound", &BoringMachineControl::BoringSound);
}

void BoringMachineControl::Awake() {
    currentBoringState = false;
    // Silences the source so that it agrees with currentBoringState; Update acts only on a
    // difference between that flag and the new one.
    if (audioBoring) audioBoring->Stop();
    // The callback holds a Ref and asks it for the object on each call, so a callback that
    // outlives the machine does nothing. The assignment below also replaces any callback set
    // before Awake.
    platform::Ref<BoringMachineControl> self(this);
    onChangeState = [self](CheckState received) {
        if (BoringMachineControl* alive = self.get()) alive->ReceiveState(received);
    };
}

void BoringMachineControl::Start() {
    startPos = transform()->localPosition();
    WorkModeHold::Register(*this);
}

void BoringMachineControl::ReceiveState(CheckState received) {
    boringState = received;
    for (const auto& particles : particlesBoring) {
        platform::ParticleSystem* system = particles.get();
        if (!system) continue;
        // A running effect keeps running: starting it again every frame would cut it short.
        if (received == CheckState::Check && !system->isPlaying())
            system->Play();
        else if (received != CheckState::Check && system->isPlaying())
            system->Stop();
    }
}

void BoringMachineControl::BoringSound(bool enable) {
    if (!audioBoring) return;
    if (enable)
        audioBoring->Play();
    else
        audioBoring->Stop();
}

void BoringMachineControl::Update() {
    const float stick = platform::AxisRegistry::Joystick().GetAxis(BoringMachineRotateAxis);
    const float dt = platform::Time::deltaTime();
    isBoringSound = false;
    // One-sided test: a stick pulled back counts as not boring, which is why the machine never
    // reverses.
    if (stick > kStickThreshold) {
        state = CheckState::Check;
        const float before = currentOffset;
        // A stick of 0.8 over 0.02 s adds 0.8 * 2 * 0.02 = 0.032.
        currentOffset =
            std::min(std::max(currentOffset + stick * PowerBoring * dt, minLocationOffset),
                     maxLocationOffset);
        // The machine moves on from where it stands, along its heading in its parent's
        // space, so that driving it elsewhere first does not pull it back to where it began.
        platform::Transform* self = transform();
        const platform::Vector3 heading = self->localRotation() * platform::Vector3(0, 0, 1);
        // Only the part of the step left after clamping is applied. From 99.99 a step of 0.04 is
        // cut to 100, so the machine moves 0.01. At the limit it stands still, yet the head keeps
        // turning and the sound keeps playing.
        self->SetLocalPosition(self->localPosition() + heading * (currentOffset - before));
        if (platform::Transform* head = cutterHead.get()) {
            platform::Vector3 euler = head->localEulerAngles();
            head->SetLocalEulerAngles({euler.x, euler.y, euler.z + cutterSpinSpeed * dt});
        }
        isBoringSound = true;
    } else {
        state = CheckState::None;
    }
    // Calling an empty std::function would throw, and SetChangeStateCallback accepts one.
    if (onChangeState) onChangeState(state);
    // Acts on the change only, so Play is not called again on every frame of boring.
    if (isBoringSound != currentBoringState) {
        BoringSound(isBoringSound);
        currentBoringState = isBoringSound;
    }
}

} // namespace Construction

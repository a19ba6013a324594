#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "vehicles/controls/CheckState.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class ParticleSystem;
}

namespace Construction {

/// The tunnel boring machine's drive into the rock: while the player pushes its stick past
/// kStickThreshold, the machine advances along its own heading by PowerBoring metres per
/// second per unit of stick, its cutter head turns, the cutting particles fly and the cutting
/// sound plays. It only ever advances, never backs up, and its total advance stays within
/// minLocationOffset..maxLocationOffset.
///
/// Every frame it reports its state (Check while boring, None otherwise) to onChangeState,
/// which starts as the built-in receiver that runs the particles with the state.
class BoringMachineControl : public platform::Behaviour {
    GW_OBJECT(BoringMachineControl, platform::Behaviour)
public:
    static constexpr float PowerBoring = 2; ///< advance per second per unit of stick
    /// Stick values up to this (0.6 included) do not bore.
    static constexpr float kStickThreshold = 0.6f;

    CheckState state = CheckState::None; ///< reported this frame
    std::function<void(CheckState)> onChangeState;
    std::vector<platform::Ref<platform::ParticleSystem>> particlesBoring;
    platform::Ref<platform::AudioSource> audioBoring;
    std::string BoringMachineRotateAxis;           ///< joystick axis that drives the cutter
    platform::Ref<platform::Transform> cutterHead; ///< turns while boring; optional
    float cutterSpinSpeed = 90;                    ///< degrees per second
    bool isBoringSound = false;
    bool currentBoringState = false;
    platform::Vector3 startPos;
    CheckState boringState = CheckState::None; ///< last state the built-in receiver got
    float currentOffset = 0;
    float minLocationOffset = -100;
    float maxLocationOffset = 100;

    /// Replaces the state receiver (and with it the built-in particle receiver).
    void SetChangeStateCallback(std::function<void(CheckState)> callback) {
        onChangeState = std::move(callback);
    }
    /// Plays the cutting sound when `enable` is set, stops it otherwise.
    void BoringSound(bool enable);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ReceiveState(CheckState received);
};

} // namespace Construction

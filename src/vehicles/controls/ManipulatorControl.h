#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ValueControl.h"
#include "vehicles/controls/ManipulatorState.h"
#include "vehicles/controls/ValueControlLink.h"

#include <functional>
#include <string>

namespace Construction {

/// A spring-return lever on a scrollbar-type control (value 0..1, resting at 0.5). Every value
/// change is published as a GUI event under `eventTag` with the raw value; lifting the finger
/// returns the lever to the centre, which listeners then see as one more change.
///
/// The control's value-changed and pointer-released notifications reach OnChangeValue and
/// OnPointerUp by themselves; a panel may also bind them in scene data, and is then not
/// subscribed a second time.
class ManipulatorControl : public platform::Behaviour {
    GW_OBJECT(ManipulatorControl, platform::Behaviour)
public:
    std::string eventTag;
    ManipulatorState state = ManipulatorState::Zero;
    std::function<void(ManipulatorState)> onChangeState; ///< not used by the game itself

    static constexpr float kRestValue = 0.5f;

    /// Below 0.4 Down, above 0.6 Up, otherwise (0.4 and 0.6 included) Zero.
    static ManipulatorState StateFor(float value);

    void SetChangeStateCallback(std::function<void(ManipulatorState)> callback) {
        onChangeState = std::move(callback);
    }
    /// Maps the value to a state, tells the callback, then raises the GUI event.
    void OnChangeValue(float value);
    /// The finger left the control: back to the centre.
    void OnPointerUp();

    void Awake() override;
    void OnDestroy() override;

private:
    ValueControlLink link_;
};

} // namespace Construction

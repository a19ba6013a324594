#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ValueControl.h"
#include "vehicles/controls/CheckerState.h"
#include "vehicles/controls/ValueControlLink.h"

#include <functional>
#include <string>

namespace Construction {

/// A momentary switch on a scrollbar-type control (value 0..1, resting at 0). It publishes 1
/// under `eventTag` while on (value above 0.5) and 0 when off, and turns off as soon as the
/// finger is lifted.
///
/// Like ManipulatorControl it subscribes to its control's notifications unless the panel
/// binds them in scene data.
class CheckerControl : public platform::Behaviour {
    GW_OBJECT(CheckerControl, platform::Behaviour)
public:
    std::string eventTag;
    CheckerState state = CheckerState::None;
    std::function<void(CheckerState)> onChangeState; ///< not used by the game itself

    static constexpr float kRestValue = 0.0f;

    /// Check above 0.5, None otherwise (0.5 itself is off).
    static CheckerState StateFor(float value);

    void SetChangeStateCallback(std::function<void(CheckerState)> callback) {
        onChangeState = std::move(callback);
    }
    /// Maps the value to a state, tells the callback, then raises 1 (on) or 0 (off).
    void OnChangeValue(float value);
    /// The finger left the control: the switch turns off.
    void OnPointerUp();

    void Awake() override;
    void OnDestroy() override;

private:
    ValueControlLink link_;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "vehicles/controls/ManipulatorState.h"

#include <string>

namespace platform {
class LineRenderer;
}

namespace Construction {

/// The tower crane's working equipment: the tower turns while its stick is pushed past a
/// small dead zone, the hook carriage runs along the jib and the hook goes up and down on
/// their levers, each within limits measured from where it started. The hoist cable is drawn
/// from the carriage to the hook, on the first frame and whenever the crane is operated.
class CraneTowerControl : public platform::Behaviour {
    GW_OBJECT(CraneTowerControl, platform::Behaviour)
public:
    float ROTATE_SPEED = 20;           ///< tower turn, degrees per second
    float HOOK_BASE_SPEED = 20;        ///< carriage, units per second
    float HOOK_BASE_MIN_OFFSET = -130; ///< carriage travel along local z from its start
    float HOOK_BASE_MAX_OFFSET = 235;
    float HOOK_SPEED = 20;        ///< hook, units per second
    float HOOK_MIN_OFFSET = -200; ///< hook travel along local y from its start
    float HOOK_MAX_OFFSET = 5;

    platform::Ref<platform::Transform> towerModel;       ///< the turning tower
    platform::Ref<platform::Transform> hookBase;         ///< the carriage, the cable's top
    platform::Ref<platform::Transform> hook;             ///< the hook
    std::string CraneTowerRotateAxis;                    ///< joystick axis that turns the tower
    std::string HookBaseEventTag;                        ///< GUI event of the carriage lever
    std::string HookEventTag;                            ///< GUI event of the hook lever
    platform::Ref<platform::LineRenderer> cableLine;     ///< the hoist cable, on this object
    platform::Ref<platform::AudioSource> hydraulicSound; ///< the slewing noise
    bool playHydraulicSound = false;                     ///< the tower turned this frame

    platform::Vector3 startHookBaseLocation; ///< carriage's local position on the first frame
    platform::Vector3 startHookLocation;     ///< hook's local position on the first frame
    platform::Vector3 currentBaseHookOffset; ///< accumulated carriage offset (z only)
    platform::Vector3 currentHookOffset;     ///< accumulated hook offset (y only)
    ManipulatorState baseHookManipulatorState = ManipulatorState::Zero;
    ManipulatorState hookManipulatorState = ManipulatorState::Zero;

    /// Stick values within this of the centre do not turn the tower.
    static constexpr float kRotateDeadZone = 0.01f;

    /// Turns the tower by this many degrees about its local vertical axis.
    void RotateTower(float incrementDegree);
    /// Moves the carriage along the jib, within its limits.
    void MoveHookBase(float incrementPos);
    /// Moves the hook up (positive) or down, within its limits.
    void MoveHook(float incrementPos);

    /// Lever handlers (GUI events): the lever's raw value as the joint's state.
    void HookBaseChangeState(float value);
    void HookChangeState(float value);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCable();
    bool listening_ = false;
};

} // namespace Construction

#pragma once

#include "base/PlatformFwd.h"
#include "machines/common/TrackAnimation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "vehicles/controls/ManipulatorState.h"

#include <string>

namespace platform {
class LineRenderer;
}

namespace Construction {

class GUIController;

/// What the tracked drilling rigs share: a tower turning about its vertical axis, a spinning
/// drill hanging on a cable from the mast, a casing tube sliding over the drill and an
/// auxiliary hook. Every joint moves along its local y axis by an offset from its start
/// position, clamped to its limits, driven by a lever through the GUI events.
///
/// Two marks, one on the drill and one on the tube, keep the two at least kMarkGap apart in
/// height: the drill cannot be drawn up into the tube, the tube cannot be pushed down over
/// the drill. Once the drill is deeper than MIN_DRILL_OFFSET_FOR_BLOCK the machine counts as
/// drilled in: its tower no longer turns and the player cannot switch between driving and
/// working until the drill is drawn out again.
///
/// The pile driver operates all three joints; the drill car only the drill (see the
/// subclasses). The frame's own steps are public so that each rig runs its order.
class DrillRigControl : public platform::Behaviour {
    GW_OBJECT(DrillRigControl, platform::Behaviour)
public:
    platform::Ref<platform::Transform> drill;
    platform::Ref<platform::Transform> tube;
    platform::Ref<platform::Transform> hook;
    platform::Ref<platform::Transform> towerModel; ///< the turning tower
    platform::Ref<platform::Transform> hookBase;   ///< top anchor of the hook cable
    platform::Ref<platform::Transform> drillBase;  ///< top anchor of the drill cable
    std::string DrillTagEvent;
    std::string TubeTagEvent;
    std::string HookTagEvent;
    std::string CraneTowerRotateAxis; ///< joystick axis that turns the tower
    platform::Ref<platform::MeshRenderer> leftTrack;
    platform::Ref<platform::MeshRenderer> rightTrack;
    platform::Ref<platform::LineRenderer> cableLine;  ///< hook cable
    platform::Ref<platform::LineRenderer> cableDrill; ///< drill cable
    platform::Ref<platform::AudioSource> hydraulicSound;
    float ROTATE_SPEED = 20; ///< degrees per second
    float DRILL_SPEED = 4;   ///< units per second
    float DRILL_MIN_POSITION = 0;
    float DRILL_MAX_POSITION = 10;
    float TUBE_SPEED = 4;
    float TUBE_MIN_POSITION = 0;
    float TUBE_MAX_POSITION = 10;
    float HOOK_SPEED = 1.2f;
    float HOOK_MIN_POSITION = 0;
    float HOOK_MAX_POSITION = 5;
    /// Drill offset below which the machine counts as drilled in. Our world is in metres, so
    /// each rig's template sets the depth at which its drill is in the ground.
    float MIN_DRILL_OFFSET_FOR_BLOCK = -140;
    platform::Vector3 currentDrillOffset;
    platform::Vector3 startDrillLocation;
    platform::Ref<platform::Transform> drillMark;
    platform::Ref<platform::Transform> tubeMark;
    platform::Vector3 currentTubeOffset;
    platform::Vector3 startTubeLocation;
    platform::Vector3 currentHookOffset;
    platform::Vector3 startHookLocation;
    ManipulatorState drillManipulatorState = ManipulatorState::Zero;
    ManipulatorState hookManipulatorState = ManipulatorState::Zero;
    ManipulatorState tubeManipulatorState = ManipulatorState::Zero;
    bool playHydraulicSound = false; ///< some part moved this frame
    bool isDrilled = false;          ///< the drill is down past the block offset

    /// Stick values within +-kTowerDeadZone do not turn the tower.
    static constexpr float kTowerDeadZone = 0.01f;
    /// The smallest height gap between the drill's and the tube's marks.
    static constexpr float kMarkGap = 1.3f;
    /// How fast the drill spins while it moves, degrees per second (raising turns it one
    /// way, lowering the other).
    static constexpr float kDrillSpinSpeed = 180;
    /// Velocity along the heading above which the belts run.
    static constexpr float kDrivingSpeed = 0.01f; ///< m/s
    /// The belts of the rigs run along the texture's y axis, the offset shrinking forward.
    static constexpr TrackAnimation::Layout kBelts{false, -1, -1};

    /// Turns the tower about its local vertical axis.
    void RotateTower(float incrementDegree);
    /// Moves the drill by `incrementPos` along local y (see the class note for the marks),
    /// spinning it in the direction of travel, also when a limit stops the travel.
    void MoveDrill(float incrementPos);
    /// Moves the casing tube; lowering stops once the marks are within kMarkGap.
    void MoveTube(float incrementPos);
    /// Moves the hook within its limits.
    void MoveHook(float incrementPos);

    void DrillChangeState(float value);
    void TubeChangeState(float value);
    void HookChangeState(float value);

    void Start() override;
    void OnDestroy() override;

protected:
    /// Runs the belts while the body moves along its heading, from the given axes.
    void RunBelts(const char* driveAxis, const char* turnAxis);
    /// Turns the tower from its stick unless the drill is in the ground.
    void TurnTowerFromStick();
    /// Moves a joint by its lever state.
    void StepDrill();
    void StepTube();
    void StepHook();
    /// Sets isDrilled from the drill's depth and holds or frees the mode switch with it.
    void UpdateDrilledIn();
    /// The level rule of the hydraulic sound: on while a part moved this frame.
    void FinishSound();
    void UpdateCables(bool hookCable);
    /// Registers the lever handlers this rig listens to (on the first frame).
    virtual void RegisterLevers(GUIController& gui);
    virtual void UnregisterLevers(GUIController& gui);

private:
    float MarkGap() const;
    bool listening_ = false;
    bool blockedByDrill_ = false; ///< the mode block in force is this rig's own
};

} // namespace Construction

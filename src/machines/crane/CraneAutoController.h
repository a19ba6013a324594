#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "vehicles/controls/ManipulatorState.h"

#include <string>

namespace platform {
class LineRenderer;
}

namespace Construction {

/// The truck crane's working equipment: the superstructure turns with its stick (any
/// deflection, no dead zone), the boom luffs between two angles, three telescopic sections
/// extend together each to its own limit, and the hook goes up and down; the hook is not
/// lowered while it is within a small height of the regulator. The hoist cable is redrawn
/// every frame.
///
/// A crane may carry a physically simulated hook or load (`physicHook`, on a RopeJoint tied
/// to the cable's top): on the first frame it leaves the crane's hierarchy so that it swings
/// instead of moving rigidly with the boom, the hoist pays its rope out and in, the cable is
/// drawn down to it, and it is destroyed with the crane.
class CraneAutoController : public platform::Behaviour {
    GW_OBJECT(CraneAutoController, platform::Behaviour)
public:
    platform::Ref<platform::Transform> basePart;    ///< turning superstructure
    platform::Ref<platform::Transform> partFirst;   ///< the boom (luffs)
    platform::Ref<platform::Transform> partSecond;  ///< first telescopic section
    platform::Ref<platform::Transform> partThird;   ///< second telescopic section
    platform::Ref<platform::Transform> partFourth;  ///< third telescopic section
    platform::Ref<platform::Transform> hook;        ///< the hoist's end
    platform::Ref<platform::Transform> hookBase;    ///< the cable's top
    platform::Ref<platform::Transform> regulator;   ///< the hook is not lowered near its height
    platform::Ref<platform::GameObject> physicHook; ///< simulated hook or load, or none
    /// The working point of the physical hook (its bill, the ball's bottom): once the load
    /// hangs free, the precision aids measure its height instead. Optional.
    platform::Ref<platform::Transform> physicHookTool;
    std::string partFisrtEvent;  ///< GUI event of the boom lever
    std::string partSecondEvent; ///< GUI event of the telescope lever
    std::string partThirdEvent;  ///< GUI event of the hook lever

    float MOVE_SPEED = 3;               ///< telescope and hook, units per second
    float TOWER_MOVE_SPEED = 20;        ///< superstructure turn, degrees per second
    float PART_FIRST_ROTATE_SPEED = 20; ///< boom luff, degrees per second
    float PART_FIRST_MIN_ANGLE = 0;     ///< degrees
    float PART_FIRST_MAX_ANGLE = 70;    ///< degrees
    float PART_MIN_POSITION = 0;        ///< lower limit of every section
    float PART2_MAX_POSITION = 5.5f;    ///< upper limit of the first section
    float PART_MAX_POSITION = 6.5f;     ///< upper limit of the other two
    float HOOK_MIN_POSITION = -10;      ///< hook travel along local y
    float HOOK_MAX_POSITION = 0;
    /// The hook is not lowered while its height is within this of the regulator's.
    static constexpr float kRegulatorGap = 0.3f;

    float currentPartFirstAngle = 0;           ///< accumulated boom angle, degrees
    platform::Vector3 currentPartSecondOffset; ///< accumulated offsets (x for the sections,
    platform::Vector3 currentPartThirdOffset;  ///< y for the hook)
    platform::Vector3 currentPartFourthOffset;
    platform::Vector3 currentHookOffset;
    platform::Vector3 startPartFirstLocation; ///< local start positions, first frame
    platform::Vector3 startPartSecondLocation;
    platform::Vector3 startPartThirdLocation;
    platform::Vector3 startPartFourthLocation;
    platform::Vector3 startHookLocation;
    platform::Ref<platform::LineRenderer> cableLine; ///< the hoist cable, on this object
    ManipulatorState firstManipulatorState = ManipulatorState::Zero;  ///< boom
    ManipulatorState secondManipulatorState = ManipulatorState::Zero; ///< telescope
    ManipulatorState thirdManipulatorState = ManipulatorState::Zero;  ///< hook

    /// Lever handlers (GUI events): the lever's raw value as the joint's state.
    void FirstChangeState(float value);
    void SecondChangeState(float value);
    void ThirdChangeState(float value);

    /// One luff step: `factor` +1 raises, -1 lowers. A step that would pass a limit is
    /// dropped whole.
    void RotatePartFirst(float factor);
    /// Extends (positive) or retracts all three sections by the same step.
    void MoveTelescope(float step);
    /// Raises (positive) or lowers the hook; lowering stops near the regulator.
    void MoveHook(float step);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCable();
    void FollowHoist();
    bool listening_ = false;
    float ropeStartLength_ = 0; ///< the physical load's rope at the first frame
};

} // namespace Construction

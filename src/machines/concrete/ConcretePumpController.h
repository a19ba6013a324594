#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "vehicles/DrivingMode.h"
#include "vehicles/controls/ManipulatorState.h"

#include <string>
#include <vector>

namespace Construction {

class ConcretePumpOutriggers;

/// One hinged section of the pump's boom and the lever that folds it.
struct ArmData {
    platform::Ref<platform::Transform> arm; ///< the section, turned about its local x
    std::string eventName;                  ///< GUI event of its lever
    float minAngle = 0;                     ///< degrees from the first frame's pose
    float maxAngle = 0;
    static void Reflect(platform::TypeBuilder<ArmData>& t);
};

/// The truck-mounted concrete pump: the tower turns with its stick (at a rate that follows
/// the stick), each boom section unfolds and folds on its own lever within its limits, and
/// the pour button switches the concrete stream at the boom's end on and off. A pump with
/// outriggers sets them out in work mode and stows them for driving; until they stand fully
/// set the tower does not turn and no section unfolds (folding back is always allowed).
class ConcretePumpController : public platform::Behaviour {
    GW_OBJECT(ConcretePumpController, platform::Behaviour)
public:
    /// Tower and section rate, degrees per second.
    static constexpr float SPEED_ROTATE = 20;

    std::vector<ArmData> arms;                          ///< boom sections, from the tower out
    platform::Ref<platform::Transform> towerTransform;  ///< the turning tower
    std::string towerRotateAxis;                        ///< joystick axis that turns the tower
    platform::Ref<platform::Behaviour> concreteSpawner; ///< the machine's concrete-zone tracker
    platform::Ref<platform::GameObject> concreteFillParticle; ///< the visible stream
    std::string concreteFillInputTag;                         ///< GUI event of the pour button
    platform::Ref<platform::AudioSource> hydraulicSound;      ///< the boom's noise
    platform::Ref<ConcretePumpOutriggers> outriggers;         ///< optional

    std::vector<ManipulatorState> states; ///< one per section, made on the first frame
    std::vector<float> currentRotates;    ///< degrees per section, made on the first frame
    bool playHydraulicSound = false;      ///< something moved this frame

    /// The pour button: above 0.5 starts the stream, anything else stops it.
    void FillConcrete(float value);
    /// A section's lever (GUI event): its raw value as that section's state.
    void ArmChangeState(size_t index, float value);
    /// The vehicle's driving mode changed: outriggers out for work, in for driving.
    void OnDrivingMode(DrivingMode mode);
    /// True when the boom may be raised and turned: no outriggers, or all of them set.
    bool StandsSteady() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool listening_ = false;
    std::vector<int> armListeners_; ///< the section levers' handler ids, per section
};

} // namespace Construction

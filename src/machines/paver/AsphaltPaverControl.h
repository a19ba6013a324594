#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "vehicles/controls/ManipulatorState.h"

#include <string>
#include <vector>

namespace Construction {

class PlacerMech;
class VehiclePhysics;

/// The asphalt paver's screed: its lever lowers and raises the screed arm within 0..5
/// degrees. Fully lowered (within 0.1 degrees of 5) the paver lays an asphalt strip that
/// grows behind it as it drives, cannot turn, and marks the place zones it covers through its
/// placer; raised more than 0.2 degrees off the stop, it leaves the strip where it is.
/// Its crawler belts run with the tracked machines' belt rule as it drives and turns.
class AsphaltPaverControl : public platform::Behaviour {
    GW_OBJECT(AsphaltPaverControl, platform::Behaviour)
public:
    static constexpr float SPEED_ARM_ROTATE = 2; ///< degrees per second
    static constexpr float ARM_MAX_ANGLE = 5;    ///< degrees, the screed on the ground
    static constexpr float ARM_MIN_ANGLE = 0;
    /// Laying starts this close to the lowest stop and stops this far off it.
    static constexpr float kStartLayingWithin = 0.1f;
    static constexpr float kStopLayingBeyond = 0.2f;
    /// A strip at scale 1 is this long along the paver's travel.
    static constexpr float kStripUnitLength = 10;

    platform::Ref<platform::Transform> workArm;          ///< the screed arm
    std::string armEventTag;                             ///< GUI event of the screed lever
    platform::Ref<platform::GameObject> asphaltTemplate; ///< the strip, posed on the paver
    platform::Ref<PlacerMech> asphaltPlacer;             ///< may be unset
    platform::Ref<platform::AudioSource> hydraulicSound; ///< the screed's noise
    /// The crawler belts: entry 0 the left, entry 1 the right; missing ones stay still.
    std::vector<platform::Ref<platform::MeshRenderer>> trackMaterials;

    ManipulatorState armState = ManipulatorState::Zero;
    float currentArmRotate = 0; ///< degrees
    bool playHydraulicSound = false;
    bool isAsphaltPlace = false;                        ///< laying a strip
    platform::Ref<VehiclePhysics> carControl;           ///< found on this object
    platform::Ref<platform::GameObject> currentAsphalt; ///< the strip being laid
    platform::Vector3 startAsphaltPos;                  ///< m, world, where it began

    /// The screed lever (GUI event): its raw value as the arm's state.
    void ArmChangeState(float value);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartLaying();
    void StopLaying();
    bool listening_ = false;
};

} // namespace Construction

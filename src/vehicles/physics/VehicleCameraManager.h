#pragma once

#include "cameras/CameraInput.h"
#include "cameras/CameraOrbit.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "vehicles/physics/VehicleCamera.h"

namespace Construction {

/// The views the main camera can show of the vehicle.
GW_ENUM(VehicleCameraMode, Chase, Orbit, Cockpit)

/// Switches the main camera between the chase view, the orbit view and the vehicle's cockpit
/// viewpoint (its CockpitCamera marker). The vehicle is the chase camera's target.
///
/// The chase view takes no input of its own: the first drag, wheel turn or camera stick of the
/// player hands over to the orbit view, starting from where the chase view stands.
class VehicleCameraManager : public platform::Behaviour {
    GW_OBJECT(VehicleCameraManager, platform::Behaviour)
public:
    platform::Ref<VehicleCamera> carCamera; ///< on the same object unless set
    platform::Ref<CameraOrbit> orbitCamera; ///< on the same object unless set
    VehicleCameraMode defaultMode = VehicleCameraMode::Orbit;
    float orbitDistance = 12; ///< m, handed to the orbit view when it is chosen

    VehicleCameraMode cameraMode = VehicleCameraMode::Orbit; ///< the view shown now

    /// Shows a view. The cockpit view falls back to the chase view on a vehicle without a
    /// cockpit marker.
    void SetCameraMode(VehicleCameraMode mode);
    /// The next view in the order chase, orbit, cockpit.
    void ChangeCamera();
    /// Back to the default view, with the current vehicle.
    void ResetCamera();
    platform::Transform* Vehicle() const;
    /// At work the orbit view frames the tool: from the chase view it hands over to the orbit
    /// view where the chase view stands, and true is given; other views are left as they are.
    bool ShowWorkView();

    void Awake() override;
    void LateUpdate() override;

private:
    /// The orbit view at the camera's current yaw, pitch and distance (no jump).
    void HandOverToOrbit();

    platform::Ref<platform::Transform> cockpit_;
    CameraInput input_; ///< watched in the chase view only
};

} // namespace Construction

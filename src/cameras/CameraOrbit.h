#pragma once

#include "cameras/CameraInput.h"
#include "platform/core/Behaviour.h"
#include "platform/input/Input.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// The main camera's orbit view around the current vehicle: dragging (touch pad, mouse, finger,
/// gamepad stick; see CameraInput) turns it, a two-finger pinch or the wheel zooms, and after the
/// pad has rested for 5 seconds the view eases back to where it was when the vehicle arrived,
/// turning with the vehicle.
class CameraOrbit : public platform::Behaviour {
    GW_OBJECT(CameraOrbit, platform::Behaviour)
public:
    platform::Ref<platform::Transform> target; ///< the point orbited
    float distance = 10;                       ///< world units from the target
    float xSpeed = 250;                        ///< yaw speed factor
    float ySpeed = 120;                        ///< pitch speed factor
    float yMinLimit = -5;                      ///< lowest pitch, degrees
    float yMaxLimit = 80;                      ///< highest pitch, degrees
    float x = 0;                               ///< current yaw, degrees
    float y = 0;                               ///< current pitch, degrees
    /// The camera's own transform, taken by Init (named so as not to hide Component's
    /// transform()).
    platform::Ref<platform::Transform> cameraTransform;
    float heightKoef = 2;                               ///< world units added above the target
    platform::Ref<platform::Transform> playerTransform; ///< the vehicle given to Init
    platform::Vector3 angles;                           ///< the vehicle's Euler angles at Init
    platform::Ref<platform::Transform> startPosition;   ///< the "CamStartPosition" marker
    float minDist = 10;                                 ///< smallest distance
    float maxDist = 50;                                 ///< largest distance
    platform::Quaternion rotation;                      ///< computed this frame
    platform::Vector3 position;                         ///< computed this frame
    bool isFirstTap = true;     ///< the next pressed frame only arms dragging
    float xAxis = 0, yAxis = 0; ///< touch-pad axes of this frame, -1..1
    platform::Touch touchZero, touchOne;
    platform::Vector2 touchZeroPrevPos, touchOnePrevPos;
    float prevTouchDeltaMag = 0, touchDeltaMag = 0, deltaMagnitudeDiff = 0; ///< pixels
    bool isCanSetPosition = true; ///< an idle period may schedule StartSetPosition
    bool isSetPositionNow = true; ///< the view eases back to the start view
    float k = 1;                  ///< blend rate of the return motion, per second
    /// At work: the working point of the machine's tool (a WorkToolPoint marker). While set,
    /// the view frames the tool, and the goal when one is near (see WorkFraming), instead of
    /// circling the target; drag and zoom act as before.
    platform::Ref<platform::Transform> workTool;
    /// The point the player works towards now (the running task's goal), or none.
    platform::Ref<platform::Transform> workGoal;
    /// Rate, per second, at which the framed point follows a moving tool or a new goal.
    float workFollow = 4;

    /// Takes the new vehicle: yaw and pitch from its rotation, and a start-view marker on it.
    void Init(platform::Transform* currentTransform);
    /// Lets the view ease back to the start view (scheduled after 5 idle seconds).
    void StartSetPosition() { isSetPositionNow = true; }
    /// Wraps once by a full turn at ±360, then clamps to min..max.
    static float ClampAngle(float angle, float min, float max);

    void CreateStartPositionObject();
    /// Puts the start-view marker where the orbit view of the current yaw and pitch is.
    void SaveStartPosition();
    /// While isSetPositionNow: blends the view towards the marker's rotation by frame time × k
    /// and takes yaw and pitch back from it.
    void SetPosition();

    void LateUpdate() override;
    /// The point the view looks at this frame (after the last LateUpdate).
    const platform::Vector3& Pivot() const { return pivot_; }

private:
    /// The pivot and the distance of the work view this frame; moves `pivot_` towards the
    /// framed point.
    float FrameWork(float fieldOfView);

    platform::Vector3 pivot_;
    bool framing_ = false; ///< the work view was shown last frame
    CameraInput input_;    ///< mouse, fingers, wheel and gamepad into the pad axes
};

} // namespace Construction

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Routine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/physics/VehicleOnScreenControl.h"

#include <string>
#include <vector>

namespace Construction {

/// Which wheels the engine turns.
GW_ENUM(VehicleDriveWheels, FrontWheels, RearWheels, AllWheels)

/// The result of the tracked input mapping for one physics step.
struct TrackedDriveInput {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    float turn = 0; ///< the turning axis after the dead zone; the body turns by 40 × dt × this
};

/// The car controller on a vehicle's root object: engine with a torque curve, automatic
/// gearbox with reverse, throttle, brake, handbrake, speed-dependent steering, anti-roll,
/// down-force and a maximum speed, over four WheelColliders and the root's Rigidbody.
///
/// Tracked machines (`excavator`) replace the usual input reading by the tracked mapping: one
/// axis drives forward and back, the other turns the body on the spot, and the wheels are
/// never steered.
class VehiclePhysics : public platform::Behaviour {
    GW_OBJECT(VehiclePhysics, platform::Behaviour)
public:
    // Wheels and body ------------------------------------------------------------------
    platform::Ref<platform::WheelCollider> frontLeftWheel, frontRightWheel;
    platform::Ref<platform::WheelCollider> rearLeftWheel, rearRightWheel;
    VehicleDriveWheels driveWheels = VehicleDriveWheels::AllWheels;
    bool canControl = true; ///< false: no input is read and the engine gives no torque

    // Engine and gearbox ---------------------------------------------------------------
    float engineTorque = 2000; ///< N·m at the driven wheels in first gear at the curve's peak
    float minEngineRPM = 1000; ///< idle
    float maxEngineRPM = 7000; ///< red line
    /// Torque factor 0..1 over the rpm range, evenly spaced from minEngineRPM to maxEngineRPM.
    std::vector<float> engineTorqueCurve = {0.6f, 0.8f, 0.95f, 1.0f, 0.95f, 0.8f, 0.6f};
    /// Overall ratios (gear × final drive) of the forward gears; the first is the lowest gear.
    std::vector<float> gearRatios = {12.0f, 8.0f, 5.5f, 4.0f, 3.0f};
    float reverseGearRatio = 12.0f;
    float gearShiftUpRPM = 5500;
    float gearShiftDownRPM = 2500;
    float gearShiftingDelay = 0.3f; ///< seconds without drive torque while a gear changes
    float maxspeed = 100;           ///< km/h

    // Brakes, steering, body -----------------------------------------------------------
    float brakeTorque = 3000;              ///< N·m per wheel at full pedal
    float steerAngle = 40;                 ///< degrees at standstill
    float highspeedsteerAngle = 15;        ///< degrees at highspeedsteerAngleAtspeed and above
    float highspeedsteerAngleAtspeed = 80; ///< km/h
    float antiRoll = 5000;                 ///< N per unit of travel difference across an axle
    float downForce = 25;                  ///< N per m/s of speed, along the body's down axis

    // Tracked drive --------------------------------------------------------------------
    bool excavator = false;
    std::string excavatorVerticalAxis = "ExcavatorMovingVertical";
    std::string excavatorHorizontalAxis = "ExcavatorMovingHorizontal";
    bool excavatorRotateDisable = false; ///< set by code: the turning axis is ignored
    float rotationModificator = 1;

    // Input of wheeled vehicles: named axes of the virtual-axis registry -----------------
    std::string throttleAxisName = "Throttle";
    std::string brakeAxisName = "Brake";
    std::string steerAxisName = "Steering";
    /// True when another behaviour (a driver helper, a test) writes the inputs itself.
    bool externalController = false;

    platform::Ref<VehicleOnScreenControl> handbrakeControl;
    platform::Ref<VehicleOnScreenControl> boostControl;

    // Run-time state (not reflected) -----------------------------------------------------
    float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0;
    float boostInput = 1;
    int currentGear = 0; ///< index into gearRatios
    int direction = 1;   ///< 1 forward, -1 reverse gear
    bool changingGear = false;
    float engineRPM = 0;
    float speed = 0;           ///< km/h along the body's forward axis (negative backwards)
    float defEngineTorque = 0; ///< engine torque saved at creation
    float defMaxSpeed = 0;     ///< maximum speed saved at creation

    /// The tracked mapping of the drive and turn axis values (both -1..1). The boost is applied
    /// separately because it needs the boost control.
    static TrackedDriveInput MapTrackedInput(float vertical, float horizontal, bool rotateDisable,
                                             bool gearChanging);
    /// Torque factor of the curve at an engine speed.
    float EngineTorqueFactor(float rpm) const;
    /// Engine torque 5000 and maximum speed 10 for 2 seconds, then the saved values.
    void DownSpeedFromDig();

    void Awake() override;
    void FixedUpdate() override;

private:
    void ReadInputs();
    void TrackedInputs();
    void Gearbox();
    void Engine();
    void Braking();
    void Steering();
    void AntiRoll();
    void DownForce();
    platform::Routine DownSpeedRoutine();
    void StartGearChange(int gear, int newDirection);
    platform::Routine GearChangeRoutine(int gear, int newDirection);
    platform::Rigidbody* Body() const;

    platform::Ref<platform::Rigidbody> body_;
};

} // namespace Construction

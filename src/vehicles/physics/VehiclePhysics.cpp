/*
 * Drives a wheeled or tracked vehicle by turning axis values into motor, brake and steer settings
 * on the wheels and forces on the body, once per physics step. FixedUpdate measures the speed,
 * fills the input fields through one of two readers, then runs the stages that share those fields.
 * Gearbox must run before Engine, because it brings currentGear into range and works out
 * engineRPM, which Engine uses to pick the ratio and the torque. The sign in direction decides
 * which pedal drives and which one brakes. Gear changes and the timed slowdown are coroutines that
 * write their fields after a wait.
 */
#include "vehicles/physics/VehiclePhysics.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(VehiclePhysics) {
    t.Field("frontLeftWheel", &VehiclePhysics::frontLeftWheel);
    t.Field("frontRightWheel", &VehiclePhysics::frontRightWheel);
    t.Field("rearLeftWheel", &VehiclePhysics::rearLeftWheel);
    t.Field("rearRightWheel", &VehiclePhysics::rearRightWheel);
    t.Field("driveWheels", &VehiclePhysics::driveWheels);
    t.Field("canControl", &VehiclePhysics::canControl);
    t.Field("engineTorque", &VehiclePhysics::engineTorque);
    t.Field("minEngineRPM", &VehiclePhysics::minEngineRPM);
    t.Field("maxEngineRPM", &VehiclePhysics::maxEngineRPM);
    t.Field("engineTorqueCurve", &VehiclePhysics::engineTorqueCurve);
    t.Field("gearRatios", &VehiclePhysics::gearRatios);
    t.Field("reverseGearRatio", &VehiclePhysics::reverseGearRatio);
    t.Field("gearShiftUpRPM", &VehiclePhysics::gearShiftUpRPM);
    t.Field("gearShiftDownRPM", &VehiclePhysics::gearShiftDownRPM);
    t.Field("gearShiftingDelay", &VehiclePhysics::gearShiftingDelay);
    t.Field("maxspeed", &VehiclePhysics::maxspeed);
    t.Field("brakeTorque", &VehiclePhysics::brakeTorque);
    t.Field("steerAngle", &VehiclePhysics::steerAngle);
    t.Field("highspeedsteerAngle", &VehiclePhysics::highspeedsteerAngle);
    t.Field("highspeedsteerAngleAtspeed", &VehiclePhysics::highspeedsteerAngleAtspeed);
    t.Field("antiRoll", &VehiclePhysics::antiRoll);
    t.Field("downForce", &VehiclePhysics::downForce);
    t.Field("excavator", &VehiclePhysics::excavator);
    t.Field("excavatorVerticalAxis", &VehiclePhysics::excavatorVerticalAxis);
    t.Field("excavatorHorizontalAxis", &VehiclePhysics::excavatorHorizontalAxis);
    t.Field("excavatorRotateDisable", &VehiclePhysics::excavatorRotateDisable);
    t.Field("rotationModificator", &VehiclePhysics::rotationModificator);
    t.Field("throttleAxisName", &VehiclePhysics::throttleAxisName);
    t.Field("brakeAxisName", &VehiclePhysics::brakeAxisName);
    t.Field("steerAxisName", &VehiclePhysics::steerAxisName);
    t.Field("externalController", &VehiclePhysics::externalController);
    t.Field("handbrakeControl", &VehiclePhysics::handbrakeControl);
    t.Field("boostControl", &VehiclePhysics::boostControl);
    t.Method("DownSpeedFromDig", &VehiclePhysics::DownSpeedFromDig);
}

namespace {

constexpr float kTurnDeadZone = 0.2f; // turning stick values below this are ignored
constexpr float kStrongTurn = 0.8f;   // from here on the tracks only turn, never drive
constexpr float kTurnRate = 40.0f;    // degrees per second at full turn
constexpr float kHandbrakeOn = 0.1f;
constexpr float kWheeledHandbrakeFactor = 2.5f;
constexpr float kRetarderBand = 1.0f;  // km/h past the maximum speed for full holding torque
constexpr float kGovernorBand = 1.0f;  // km/h below the maximum speed over which the drive eases
constexpr float kGovernorShare = 0.1f; // ... or this share of the maximum speed, if more
constexpr float kReverseSpeed = 1.0f;  // km/h: slower than this counts as standing for reverse
constexpr float kDigTorque = 5000;
constexpr float kDigMaxSpeed = 10;
constexpr float kDigSeconds = 2;

} // namespace

// Turning has priority over driving. With vertical 0.6 and horizontal 0.5 the machine drives at
// 0.6 and turns at 0.5, but with horizontal 0.9 throttle and brake are both 0 and it only turns. A
// gear change cuts the throttle, not the brake.
TrackedDriveInput VehiclePhysics::MapTrackedInput(float vertical, float horizontal,
                                                  bool rotateDisable, bool gearChanging) {
    TrackedDriveInput result;
    float turn = horizontal;
    // Zeroing the turn here also lifts the strong-turn block below, so with rotation disabled a
    // horizontal value of 0.9 no longer stops the machine from driving.
    if (rotateDisable || std::fabs(horizontal) < kTurnDeadZone) turn = 0;
    result.turn = turn;
    result.throttle = !gearChanging && vertical > 0 && std::fabs(turn) < kStrongTurn ? vertical : 0;
    result.brake = vertical < 0 && std::fabs(turn) < kStrongTurn ? -vertical : 0;
    result.steer = 0;
    // The test uses the turn after the dead zone, so a stick resting at 0.1 still counts as
    // released and the machine is held.
    result.handbrake = turn == 0 && vertical == 0 ? 1.0f : 0.0f;
    return result;
}

// Interpolates linearly between evenly spaced curve points. With the default seven points over
// 1000 to 7000 rpm, 2500 rpm lands at position 1.5, half way between 0.8 and 0.95, which gives
// 0.875. An empty curve means full torque at every speed.
float VehiclePhysics::EngineTorqueFactor(float rpm) const {
    if (engineTorqueCurve.empty()) return 1;
    if (engineTorqueCurve.size() == 1 || maxEngineRPM <= minEngineRPM)
        return engineTorqueCurve.front();
    float at = (rpm - minEngineRPM) / (maxEngineRPM - minEngineRPM) *
               static_cast<float>(engineTorqueCurve.size() - 1);
    at = platform::Mathf::Clamp(at, 0.0f, static_cast<float>(engineTorqueCurve.size() - 1));
    // At the red line the position equals the last index. Stopping one point earlier keeps index +
    // 1 inside the curve, and the fraction of 1 then yields the last point.
    size_t index = std::min(static_cast<size_t>(at), engineTorqueCurve.size() - 2);
    float fraction = at - static_cast<float>(index);
    return engineTorqueCurve[index] +
           (engineTorqueCurve[index + 1] - engineTorqueCurve[index]) * fraction;
}

void VehiclePhysics::Awake() {
    // DownSpeedRoutine restores these two values, so a torque or speed limit set after Awake is
    // lost once a slowdown ends.
    defEngineTorque = engineTorque;
    defMaxSpeed = maxspeed;
    body_ = GetComponent<platform::Rigidbody>();
    if (!body_)
        platform::Log::Error(GetName() + ": VehiclePhysics needs a Rigidbody on its object");
    // Gearbox clamps to the last gear and Engine divides by the first ratio, so both need at least
    // one entry.
    if (gearRatios.empty()) gearRatios = {1.0f};
}

platform::Rigidbody* VehiclePhysics::Body() const { return body_.get(); }

void VehiclePhysics::DownSpeedFromDig() { StartCoroutine(DownSpeedRoutine()); }

// The values put back are the ones saved in Awake, not those found on entry, so a call made during
// a running slowdown cannot take the reduced values for the normal ones.
platform::Routine VehiclePhysics::DownSpeedRoutine() {
    engineTorque = kDigTorque;
    maxspeed = kDigMaxSpeed;
    co_await platform::WaitForSeconds(kDigSeconds);
    engineTorque = defEngineTorque;
    maxspeed = defMaxSpeed;
}

void VehiclePhysics::FixedUpdate() {
    platform::Rigidbody* body = Body();
    // The stages below use the body without a check of their own and rely on this return.
    if (!body) return;
    // The dot product keeps only the motion along the vehicle's nose, so sliding sideways counts
    // as 0. The factor turns m/s into km/h: 10 m/s becomes 36.
    speed = platform::Vector3::Dot(body->velocity(), transform()->forward()) * 3.6f;

    if (canControl) {
        if (excavator)
            TrackedInputs();
        else
            ReadInputs();
    } else {
        // Only the pedals and the steering are released. handbrakeInput and boostInput keep their
        // last values, so a handbrake that was on when control ended stays on.
        throttleInput = brakeInput = steerInput = 0;
    }

    Gearbox();
    Engine();
    Braking();
    AntiRoll();
    DownForce();
    Steering();
}

void VehiclePhysics::ReadInputs() {
    // With an external controller the three inputs are left as that behaviour wrote them, and so
    // is the handbrake when there is no on-screen control for it.
    if (!externalController) {
        const platform::AxisRegistry& axes = platform::AxisRegistry::Virtual();
        throttleInput = platform::Mathf::Clamp01(axes.GetAxis(throttleAxisName));
        brakeInput = platform::Mathf::Clamp01(axes.GetAxis(brakeAxisName));
        steerInput = platform::Mathf::Clamp(axes.GetAxis(steerAxisName), -1.0f, 1.0f);
    }
    // Wheeled vehicles take the handbrake from its on-screen control.
    if (handbrakeControl)
        handbrakeInput = handbrakeControl->input;
    else if (!externalController)
        handbrakeInput = 0;
    // The lower bound keeps the boost from ever weakening the engine: control inputs up to 0.5
    // give 1, and an input of 1 gives 2.
    boostInput = boostControl ? platform::Mathf::Clamp(2 * boostControl->input, 1.0f, 2.5f) : 1.0f;
}

void VehiclePhysics::TrackedInputs() {
    const platform::AxisRegistry& axes = platform::AxisRegistry::Virtual();
    float v = axes.GetAxis(excavatorVerticalAxis);
    float h = axes.GetAxis(excavatorHorizontalAxis);
    // Gearbox runs after the inputs are read, so changingGear is the state left by the previous
    // step or by a finished gear change.
    TrackedDriveInput mapped = MapTrackedInput(v, h, excavatorRotateDisable, changingGear);
    throttleInput = mapped.throttle;
    brakeInput = mapped.brake;
    steerInput = mapped.steer;
    if (mapped.turn != 0) {
        platform::Rigidbody* body = Body();
        // At full turn and a step of 0.02 s this is 40 × 0.02 = 0.8 degrees, before
        // rotationModificator scales it. The rotation is multiplied on the right, so the body
        // turns about its own up axis even on a slope.
        float degrees =
            kTurnRate * platform::Time::fixedDeltaTime() * mapped.turn * rotationModificator;
        body->MoveRotation(body->rotation() * platform::Quaternion::Euler(0, degrees, 0));
    }
    handbrakeInput = mapped.handbrake;
    // The on-screen handbrake (pressed by code while a machine switches to work) holds the
    // machine whatever the sticks say.
    if (handbrakeControl) handbrakeInput = std::max(handbrakeInput, handbrakeControl->input);
    if (boostControl) boostInput = platform::Mathf::Clamp(2 * boostControl->input, 1.0f, 2.5f);
}

// Computes the engine speed first and then decides on at most one gear change per step. With the
// default ratios, wheels at 460 rpm in first gear give 5520 rpm and shift up; second gear then
// gives 3680 rpm, well above the shift-down limit, so the gearbox does not hunt between the two.
void VehiclePhysics::Gearbox() {
    // Engine speed follows the driven wheels through the current ratio.
    float wheelRpm = 0;
    int driven = 0;
    auto add = [&](const platform::Ref<platform::WheelCollider>& wheel) {
        // A missing wheel is left out of the count as well as the sum, so it does not pull the
        // average down.
        if (!wheel) return;
        wheelRpm += std::fabs(wheel->rpm());
        ++driven;
    };
    if (driveWheels != VehicleDriveWheels::RearWheels) {
        add(frontLeftWheel);
        add(frontRightWheel);
    }
    if (driveWheels != VehicleDriveWheels::FrontWheels) {
        add(rearLeftWheel);
        add(rearRightWheel);
    }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);
    // currentGear is a public field, so it is brought into range before it indexes the ratios here
    // and in Engine.
    currentGear = std::clamp(currentGear, 0, static_cast<int>(gearRatios.size()) - 1);
    float ratio = direction < 0 ? reverseGearRatio : gearRatios[currentGear];
    // The lower bound keeps the engine idling at standstill. The upper bound means that a
    // gearShiftUpRPM above maxEngineRPM would never be reached.
    engineRPM = platform::Mathf::Clamp(wheelRpm * ratio, minEngineRPM, maxEngineRPM);

    // While a change is pending no second one may start, but the engine speed above is still
    // updated with the old ratio.
    if (changingGear) return;
    // The speed test is signed, so a vehicle already rolling backwards also qualifies for reverse.
    // Only forward travel shifts through the gears, since reverse has a single ratio.
    if (direction > 0) {
        // Braking at a standstill selects reverse; the brake pedal then drives backwards.
        if (brakeInput > 0.1f && throttleInput < 0.1f && speed < kReverseSpeed) {
            StartGearChange(0, -1);
        } else if (engineRPM >= gearShiftUpRPM &&
                   currentGear < static_cast<int>(gearRatios.size()) - 1) {
            StartGearChange(currentGear + 1, 1);
        } else if (engineRPM <= gearShiftDownRPM && currentGear > 0) {
            StartGearChange(currentGear - 1, 1);
        }
    } else if (throttleInput > 0.1f && speed > -kReverseSpeed) {
        StartGearChange(0, 1);
    }
}

// Without a delay the new gear already applies to Engine in the same step. With one, changingGear
// is set before the coroutine starts, so Engine cuts the torque at once.
void VehiclePhysics::StartGearChange(int gear, int newDirection) {
    if (gearShiftingDelay <= 0) {
        currentGear = gear;
        direction = newDirection;
        return;
    }
    changingGear = true;
    StartCoroutine(GearChangeRoutine(gear, newDirection));
}

platform::Routine VehiclePhysics::GearChangeRoutine(int gear, int newDirection) {
    // Until the wait ends the old gear and direction stay in force, so Braking still treats the
    // same pedal as the brake.
    co_await platform::WaitForSeconds(gearShiftingDelay);
    currentGear = gear;
    direction = newDirection;
    changingGear = false;
}

void VehiclePhysics::Engine() {
    float pedal = direction > 0 ? throttleInput : brakeInput;
    float torque = 0;
    // The speed limit only keeps the engine from driving faster the way the vehicle already
    // goes, easing the torque off over the last stretch below it: rolling back against the
    // gear, the vehicle keeps its full torque to stop and turn it round.
    float governor = 1;
    if (speed * static_cast<float>(direction) > 0) {
        // With a limit of 100 the band is 10 km/h, so at 95 the governor is 0.5 and at 100 it is
        // 0. With a limit of 10 the band is 1 km/h, so the drive eases only from 9 upwards.
        float band = std::max(kGovernorBand, kGovernorShare * maxspeed);
        governor = platform::Mathf::Clamp01((maxspeed - std::fabs(speed)) / band);
    }
    if (canControl && !changingGear && governor > 0) {
        // In third gear the default ratios give 5.5 / 12, about 0.46. At 4000 rpm, where the curve
        // is 1, full pedal without boost yields about 917 N·m. The factor direction makes the
        // torque negative in reverse.
        float ratio = direction < 0 ? reverseGearRatio : gearRatios[currentGear];
        // engineTorque is what first gear gives; higher gears give less in proportion.
        torque = engineTorque * EngineTorqueFactor(engineRPM) * (ratio / gearRatios.front()) *
                 pedal * boostInput * governor * static_cast<float>(direction);
    }
    // Each driven wheel receives the whole torque rather than a share of it. The others are set to
    // 0, so no old torque remains if driveWheels changes while driving.
    auto drive = [&](const platform::Ref<platform::WheelCollider>& wheel, bool driven) {
        if (wheel) wheel->motorTorque = driven ? torque : 0;
    };
    bool front = driveWheels != VehicleDriveWheels::RearWheels;
    bool rear = driveWheels != VehicleDriveWheels::FrontWheels;
    drive(frontLeftWheel, front);
    drive(frontRightWheel, front);
    drive(rearLeftWheel, rear);
    drive(rearRightWheel, rear);
}

void VehiclePhysics::Braking() {
    float torque = 0;
    // The handbrake replaces the pedal brake instead of adding to it. Fully on, it gives 3000 ×
    // 2.5 = 7500 N·m per wheel on a wheeled vehicle and 3000 on a tracked one.
    if (handbrakeInput > kHandbrakeOn) {
        torque = brakeTorque * handbrakeInput * (excavator ? 1.0f : kWheeledHandbrakeFactor);
    } else {
        // The pedal that does not drive in the current direction brakes.
        float pedal = direction > 0 ? brakeInput : throttleInput;
        torque = brakeTorque * pedal;
        // Driven down a slope past the maximum speed, the drive holds the vehicle back (the
        // engine brake, a tracked machine's hydrostatic drive) in proportion to the excess.
        float drivePedal = direction > 0 ? throttleInput : brakeInput;
        // At 100.4 km/h with a limit of 100 the excess is 0.4, so the holding torque is 40 percent
        // of brakeTorque. The larger of this and the pedal's torque is used, never their sum.
        float excess = std::fabs(speed) - maxspeed;
        if (canControl && drivePedal > kHandbrakeOn && excess > 0 &&
            speed * static_cast<float>(direction) > 0)
            torque = std::max(torque, brakeTorque * std::min(1.0f, excess / kRetarderBand));
    }
    for (auto* wheel :
         {frontLeftWheel.get(), frontRightWheel.get(), rearLeftWheel.get(), rearRightWheel.get()})
        if (wheel) wheel->brakeTorque = std::max(0.0f, torque);
}

void VehiclePhysics::Steering() {
    // With the default settings 40 km/h is half way to the high-speed point, so the limit is 27.5
    // degrees. A reference speed of 0 or less selects the high-speed angle throughout and avoids
    // the division.
    float limit = platform::Mathf::Lerp(
        steerAngle, highspeedsteerAngle,
        highspeedsteerAngleAtspeed > 0 ? std::fabs(speed) / highspeedsteerAngleAtspeed : 1.0f);
    float angle = limit * steerInput;
    if (frontLeftWheel) frontLeftWheel->steerAngle = angle;
    if (frontRightWheel) frontRightWheel->steerAngle = angle;
}

void VehiclePhysics::AntiRoll() {
    platform::Rigidbody* body = Body();
    platform::Vector3 up = transform()->up();
    // Returns how far the suspension is extended, from 0 fully compressed to 1 fully extended. A
    // wheel in the air counts as fully extended. The wheel must not be null, which axle checks
    // first.
    auto travel = [&](platform::WheelCollider* wheel, bool& grounded) {
        platform::WheelHit hit;
        grounded = wheel->GetGroundHit(hit);
        if (!grounded || wheel->suspensionDistance <= 0) return 1.0f;
        float fromTop =
            platform::Vector3::Dot(wheel->SuspensionTop() - hit.point, up) - wheel->radius;
        return platform::Mathf::Clamp01(fromTop / wheel->suspensionDistance);
    };
    auto axle = [&](platform::WheelCollider* left, platform::WheelCollider* right) {
        if (!left || !right) return;
        bool leftGrounded = false, rightGrounded = false;
        // Travel of 0.8 on the left and 0.3 on the right gives 0.5 × 5000 = 2500 N, down on the
        // left and up on the right. A wheel in the air still adds to the difference, but only a
        // grounded wheel receives a force.
        float force = (travel(left, leftGrounded) - travel(right, rightGrounded)) * antiRoll;
        // The more extended side is pulled down, the more compressed one pushed up.
        if (leftGrounded) body->AddForceAtPosition(up * -force, left->transform()->position());
        if (rightGrounded) body->AddForceAtPosition(up * force, right->transform()->position());
    };
    axle(frontLeftWheel.get(), frontRightWheel.get());
    axle(rearLeftWheel.get(), rearRightWheel.get());
}

void VehiclePhysics::DownForce() {
    platform::Rigidbody* body = Body();
    // The force grows linearly with the whole velocity, sideways and vertical motion included: 20
    // m/s gives 25 × 20 = 500 N.
    body->AddForce(transform()->up() * (-downForce * body->velocity().magnitude()));
}

} // namespace Construction

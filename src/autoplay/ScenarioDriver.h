#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Construction {

class NavPoint;
class VehiclePhysics;

/// A driver for scripted runs and demos: once told to drive, it steers its vehicle along the
/// navigation route of the running task (or straight to the reach zone the task waits for,
/// or to an explicit `target`), or into the nearest unloading zone, and stops inside the
/// destination.
///
/// Wheeled vehicles get their throttle, brake and steering written into the car controller
/// (which is switched to external input while driving); tracked ones get the two tracked
/// drive axes of the virtual-axis registry. It idles until `DriveToCurrentTarget` is called,
/// so it can sit on every vehicle template.
///
/// A wheeled vehicle carrying loose cargo (simulated bodies among its own objects, such as
/// beams on a flatbed) is driven as a careful driver would: it eases off early enough to
/// reach the approach speed at the destination and at every sharp bend of the route with a
/// comfortable deceleration, and never presses the brake or the throttle beyond a light
/// pedal, so the cargo stays on the bed.
class ScenarioDriver : public platform::Behaviour {
    GW_OBJECT(ScenarioDriver, platform::Behaviour)
public:
    /// An explicit destination; when empty the route and the waiting reach zone are used.
    platform::Ref<platform::Transform> target;
    float arriveDistance = 1.5;   ///< m from the destination's centre that count as arrived
    float pointPassDistance = 6;  ///< m: a route point this close counts as passed
    float cruiseSpeed = 25;       ///< km/h, wheeled vehicles on open road
    float approachSpeed = 8;      ///< km/h, close to the destination and in sharp turns
    float slowDownDistance = 15;  ///< m before the destination where the approach speed holds
    float fullSteerAngle = 30;    ///< degrees off the heading that give full steering
    float trackedDriveAngle = 25; ///< degrees off the heading below which tracks drive on
    /// With loose cargo: the deceleration (m/s²) the speed plan allows before a stop or a
    /// bend, and the most brake and throttle pedal pressed (0..1).
    float gentleDeceleration = 1.0f;
    float gentleBrake = 0.3f;
    float gentleThrottle = 0.5f;
    /// Degrees between one route leg and the next from which the bend is taken at the
    /// approach speed.
    float sharpBendAngle = 30;

    /// Starts driving to the current destination (the route's next point, the task's reach
    /// zone, or `target`). Logs a warning and stays idle when there is nowhere to go.
    void DriveToCurrentTarget();
    /// As DriveToCurrentTarget, but straight to the task's reach zone (or `target`), leaving
    /// the road route aside: for short moves inside a site, where the nearest road point may
    /// lie behind the vehicle.
    void DriveStraightToCurrentTarget();
    /// Starts driving into the nearest unloading zone (not one of the vehicle's own), for
    /// tasks that deliver there, such as tipping a truck's load.
    void DriveToUnloadingZone();
    /// Stops at once: inputs back to rest and the car controller back to its own input.
    void Stop();

    bool IsDriving() const { return driving_; }
    /// The last drive ended inside its destination.
    bool HasArrived() const { return arrived_; }
    /// The current (or last) drive is taken gently because the vehicle carries loose cargo.
    bool IsGentle() const { return gentle_; }

    void FixedUpdate() override;
    void OnDisable() override;

private:
    enum class Goal { Task, UnloadingZone };
    struct Destination {
        bool found = false;
        platform::Vector3 point;              ///< where to steer now
        bool isFinal = false;                 ///< `point` is the end of the drive
        platform::GameObject* zone = nullptr; ///< the final zone's object, when driving to one
        /// Where the drive turns next after `point`, when `point` is a route point.
        bool hasNext = false;
        platform::Vector3 next;
    };
    void StartDrive(Goal goal, bool followRoute = true);
    platform::GameObject* ChooseZone() const;
    Destination FindDestination();
    bool Inside(const Destination& destination) const;
    void Steer(const Destination& destination, float distance);
    /// The speed (km/h) the careful drive holds now, from the stops and bends ahead.
    float GentleSpeed(const Destination& destination, float distance) const;
    bool CarriesLooseCargo() const;
    void WriteInputs(float throttle, float brake, float steer);
    void WriteTracked(float drive, float turn);
    void Release();

    bool driving_ = false;
    bool arrived_ = false;
    bool stopping_ = false; ///< arrived: braking to a standstill
    bool gentle_ = false;   ///< loose cargo aboard: the careful drive
    bool savedExternal_ = false;
    bool followRoute_ = true; ///< the drive steers along the task's road route first
    std::vector<platform::Ref<NavPoint>> passed_; ///< route points already driven past
    Goal goal_ = Goal::Task;
    platform::Ref<platform::GameObject> zone_; ///< the zone this drive goes to, once chosen
    platform::Ref<VehiclePhysics> physics_;
    platform::Ref<platform::Rigidbody> body_;
};

} // namespace Construction

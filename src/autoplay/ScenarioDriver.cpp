#include "autoplay/ScenarioDriver.h"

#include "materials/Content.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "navigation/NavPoint.h"
#include "navigation/NavigationController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/AxisRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/Car.h"
#include "vehicles/physics/VehiclePhysics.h"
#include "zones/ReachZone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Construction {

namespace {

/// Where the drive ended, for the log of a scripted run.
std::string ArrivalText(const platform::Vector3& p, float heading) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f) heading %.0f", p.x, p.y, p.z, heading);
    return text;
}

} // namespace

GW_REFLECT(ScenarioDriver) {
    t.Field("target", &ScenarioDriver::target);
    t.Field("arriveDistance", &ScenarioDriver::arriveDistance);
    t.Field("pointPassDistance", &ScenarioDriver::pointPassDistance);
    t.Field("cruiseSpeed", &ScenarioDriver::cruiseSpeed);
    t.Field("approachSpeed", &ScenarioDriver::approachSpeed);
    t.Field("slowDownDistance", &ScenarioDriver::slowDownDistance);
    t.Field("fullSteerAngle", &ScenarioDriver::fullSteerAngle);
    t.Field("trackedDriveAngle", &ScenarioDriver::trackedDriveAngle);
    t.Field("gentleDeceleration", &ScenarioDriver::gentleDeceleration);
    t.Field("gentleBrake", &ScenarioDriver::gentleBrake);
    t.Field("gentleThrottle", &ScenarioDriver::gentleThrottle);
    t.Field("sharpBendAngle", &ScenarioDriver::sharpBendAngle);
    t.Method("DriveToCurrentTarget", &ScenarioDriver::DriveToCurrentTarget);
    t.Method("DriveStraightToCurrentTarget", &ScenarioDriver::DriveStraightToCurrentTarget);
    t.Method("DriveToUnloadingZone", &ScenarioDriver::DriveToUnloadingZone);
    t.Method("Stop", &ScenarioDriver::Stop);
}

namespace {

constexpr float kStandingSpeed = 1.0f;    // km/h: slower than this counts as stopped
constexpr float kTrackedTurnDeadZone = 3; // degrees off the heading that need no turning
// The tracked drive ignores turn values below 0.2; smaller corrections are raised to this.
constexpr float kTrackedMinimumTurn = 0.25f;
constexpr float kTrackedFullTurnAngle = 20; // degrees off the heading that turn at full rate
// The careful drive keeps rolling at this speed (km/h) until it is inside its destination.
constexpr float kGentleCreepSpeed = 4;
constexpr float kKmhPerMs = 3.6f;

float HorizontalDistance(const platform::Vector3& a, const platform::Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

NavigationController* FindNavigation() {
    // Never creates a navigation controller: without one there is simply no route.
    return NavigationController::Find();
}

} // namespace

void ScenarioDriver::DriveToCurrentTarget() { StartDrive(Goal::Task); }

void ScenarioDriver::DriveStraightToCurrentTarget() { StartDrive(Goal::Task, false); }

void ScenarioDriver::DriveToUnloadingZone() { StartDrive(Goal::UnloadingZone); }

void ScenarioDriver::StartDrive(Goal goal, bool followRoute) {
    physics_ = GetComponent<VehiclePhysics>();
    body_ = GetComponent<platform::Rigidbody>();
    if (!physics_) {
        platform::Log::Error(GetName() + ": ScenarioDriver needs a VehiclePhysics on its object");
        return;
    }
    goal_ = goal;
    followRoute_ = followRoute;
    passed_.clear();
    zone_.Reset();
    arrived_ = false;
    if (!FindDestination().found) {
        platform::Log::Warning(GetName() + ": ScenarioDriver has nowhere to drive to");
        return;
    }
    if (body_ && body_->isKinematic)
        platform::Log::Warning(GetName() +
                               ": the vehicle is held still (work mode); it drives in drive mode");
    if (!driving_) savedExternal_ = physics_->externalController;
    driving_ = true;
    stopping_ = false;
    gentle_ = !physics_->excavator && CarriesLooseCargo();
    if (!physics_->excavator) physics_->externalController = true;
}

void ScenarioDriver::Stop() {
    if (driving_) Release();
    driving_ = false;
    stopping_ = false;
}

void ScenarioDriver::OnDisable() { Stop(); }

platform::GameObject* ScenarioDriver::ChooseZone() const {
    platform::Vector3 here = transform()->position();
    platform::GameObject* chosen = nullptr;
    float nearest = std::numeric_limits<float>::max();
    auto consider = [&](platform::Component* zone) {
        platform::GameObject* object = zone->gameObject();
        // The vehicle's own zones (a truck's loading zone) are no destination.
        for (platform::Transform* t = object->transform(); t; t = t->parent())
            if (t == transform()) return;
        float distance = HorizontalDistance(object->transform()->position(), here);
        if (distance < nearest) {
            nearest = distance;
            chosen = object;
        }
    };
    if (goal_ == Goal::UnloadingZone) {
        for (UnloadingContentZone* zone : platform::FindObjectsOfType<UnloadingContentZone>())
            consider(zone);
    } else {
        // The reach zone a running task waits for.
        for (ReachZone* zone : platform::FindObjectsOfType<ReachZone>())
            if (zone->onReach) consider(zone);
    }
    return chosen;
}

ScenarioDriver::Destination ScenarioDriver::FindDestination() {
    Destination result;
    platform::Vector3 here = transform()->position();
    if (platform::Transform* explicitTarget = target.get()) {
        result.found = true;
        result.point = explicitTarget->position();
        result.isFinal = true;
        return result;
    }

    // Once chosen the zone stays the destination: a reach task lets go of its zone as soon as
    // the vehicle's nose is in, and the drive still goes on to the centre.
    platform::GameObject* zone = zone_.get();
    if (zone && !zone->activeInHierarchy()) zone = nullptr;
    if (!zone) {
        zone = ChooseZone();
        zone_ = zone;
    }

    NavPoint* lastPoint = nullptr;
    if (NavigationController* navigation = FindNavigation();
        goal_ == Goal::Task && followRoute_ && navigation && navigation->currentPath) {
        for (const auto& entry : *navigation->currentPath) {
            NavPoint* point = entry.get();
            if (!point) continue;
            lastPoint = point;
            if (result.found) {
                // The point after the one steered for: where the road bends next.
                result.hasNext = true;
                result.next = point->transform()->position();
                return result;
            }
            if (std::find(passed_.begin(), passed_.end(), entry) != passed_.end()) continue;
            // A point counts as passed once the vehicle came close, whether or not its trigger
            // reported it: the route then moves on without waiting for a re-route.
            if (HorizontalDistance(point->transform()->position(), here) < pointPassDistance) {
                passed_.push_back(entry);
                continue;
            }
            result.found = true;
            result.point = point->transform()->position();
            result.isFinal = false;
        }
        if (result.found) {
            if (zone) {
                result.hasNext = true;
                result.next = zone->transform()->position();
            }
            return result;
        }
    }
    if (zone) {
        result.found = true;
        result.point = zone->transform()->position();
        result.isFinal = true;
        result.zone = zone;
        return result;
    }
    if (lastPoint) {
        result.found = true;
        result.point = lastPoint->transform()->position();
        result.isFinal = true;
    }
    return result;
}

bool ScenarioDriver::Inside(const Destination& destination) const {
    platform::Vector3 here = transform()->position();
    float distance = HorizontalDistance(destination.point, here);
    if (platform::GameObject* zone = destination.zone) {
        // A reach zone reports the vehicle as soon as its nose is in; the drive goes on to the
        // zone's centre, so that the vehicle stands well inside it. A vehicle that has already
        // passed the centre (it lies behind) stops where it is.
        bool inBounds = false;
        for (platform::Collider* collider : zone->GetComponents<platform::Collider>()) {
            platform::Bounds bounds = collider->bounds();
            if (bounds.Contains(platform::Vector3(here.x, bounds.center.y, here.z)))
                inBounds = true;
        }
        if (!inBounds) return false;
        platform::Vector3 local = transform()->InverseTransformPoint(destination.point);
        return distance < arriveDistance || local.z < 0;
    }
    return distance < (destination.isFinal ? arriveDistance : pointPassDistance);
}

void ScenarioDriver::FixedUpdate() {
    if (!driving_) return;
    if (!physics_) {
        driving_ = false;
        return;
    }
    if (stopping_) {
        // Brake to a standstill, then hand the vehicle back.
        if (physics_->excavator || std::fabs(physics_->speed) < kStandingSpeed) {
            Release();
            driving_ = false;
            stopping_ = false;
        } else {
            WriteInputs(0, gentle_ ? gentleBrake : 1.0f, 0);
        }
        return;
    }
    Destination destination = FindDestination();
    if (!destination.found) {
        // The task that gave the destination has ended (its zone was reached and released).
        platform::Log::Info("ScenarioDriver: arrived at " +
                            ArrivalText(transform()->position(), transform()->eulerAngles().y));
        arrived_ = true;
        stopping_ = true;
        return;
    }
    if (destination.isFinal && Inside(destination)) {
        platform::Log::Info("ScenarioDriver: arrived at " +
                            ArrivalText(transform()->position(), transform()->eulerAngles().y));
        arrived_ = true;
        stopping_ = true;
        if (physics_->excavator)
            WriteTracked(0, 0);
        else
            WriteInputs(0, gentle_ ? gentleBrake : 1.0f, 0);
        return;
    }
    Steer(destination, HorizontalDistance(destination.point, transform()->position()));
}

bool ScenarioDriver::CarriesLooseCargo() const {
    // Loose cargo rides as bodies of its own: the load shown by the vehicle's cargo storage
    // (which may have been taken out of the vehicle's hierarchy to ride free), or simulated
    // bodies among the vehicle's objects; parts that are not loaded are inactive.
    if (const Car* car = GetComponent<Car>())
        if (const VisualContentStorage* storage = car->ContentStorage())
            if (const Content* load = storage->CurrentContent(); load && load->IsPhysics())
                return true;
    for (platform::Rigidbody* body : GetComponentsInChildren<platform::Rigidbody>())
        if (body != body_.get() && !body->isKinematic) return true;
    return false;
}

float ScenarioDriver::GentleSpeed(const Destination& destination, float distance) const {
    // The speed from which the allowed deceleration still reaches `end` (km/h) within
    // `metres`: v² = end² + 2·a·d.
    auto reachable = [this](float metres, float end) {
        float endMs = end / kKmhPerMs;
        return kKmhPerMs *
               std::sqrt(endMs * endMs + 2 * gentleDeceleration * std::max(metres, 0.0f));
    };
    float desired = cruiseSpeed;
    if (destination.isFinal) {
        desired =
            std::min(desired, std::max(reachable(distance - arriveDistance, 0), kGentleCreepSpeed));
    } else if (destination.hasNext) {
        // The bend at the route point: the angle between the leg that arrives and the next.
        platform::Vector3 here = transform()->position();
        float inX = destination.point.x - here.x, inZ = destination.point.z - here.z;
        float outX = destination.next.x - destination.point.x;
        float outZ = destination.next.z - destination.point.z;
        float inLength = std::hypot(inX, inZ), outLength = std::hypot(outX, outZ);
        if (inLength > 0.01f && outLength > 0.01f) {
            float cosine = (inX * outX + inZ * outZ) / (inLength * outLength);
            float bend = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * platform::Mathf::Rad2Deg;
            if (bend > sharpBendAngle)
                desired = std::min(desired, reachable(distance - pointPassDistance, approachSpeed));
        }
    }
    return desired;
}

void ScenarioDriver::Steer(const Destination& destination, float distance) {
    const platform::Vector3& point = destination.point;
    const bool isFinal = destination.isFinal;
    platform::Vector3 local = transform()->InverseTransformPoint(point);
    // Positive: the destination lies to the right.
    float angle = std::atan2(local.x, local.z) * platform::Mathf::Rad2Deg;
    if (physics_->excavator) {
        float turn = 0;
        if (std::fabs(angle) > kTrackedTurnDeadZone) {
            turn = std::clamp(angle / kTrackedFullTurnAngle, -1.0f, 1.0f);
            if (std::fabs(turn) < kTrackedMinimumTurn)
                turn = std::copysign(kTrackedMinimumTurn, turn);
        }
        float drive = std::fabs(angle) < trackedDriveAngle ? 1.0f : 0.0f;
        WriteTracked(drive, turn);
        return;
    }
    float steer = std::clamp(angle / fullSteerAngle, -1.0f, 1.0f);
    float desired = cruiseSpeed;
    if ((isFinal && distance < slowDownDistance) || std::fabs(angle) > 35) desired = approachSpeed;
    float speed = physics_->speed;
    if (gentle_) {
        // The careful drive plans its speed for what lies ahead and turns sharp corners at
        // the approach speed, braking lightly and early rather than hard and late.
        desired = std::min(GentleSpeed(destination, distance),
                           std::fabs(angle) > 35 ? approachSpeed : cruiseSpeed);
        float throttle = std::clamp((desired - speed) / 6.0f, 0.0f, gentleThrottle);
        float brake = speed > desired + 1 && speed > 2 * kStandingSpeed
                          ? std::clamp((speed - desired) / 8.0f, 0.0f, gentleBrake)
                          : 0.0f;
        WriteInputs(throttle, brake, steer);
        return;
    }
    float throttle = std::clamp((desired - speed) / 4.0f, 0.0f, 1.0f);
    // Braking near a standstill would select reverse; the car only brakes while rolling.
    float brake = speed > desired + 3 && speed > 2 * kStandingSpeed
                      ? std::clamp((speed - desired) / 10.0f, 0.0f, 1.0f)
                      : 0.0f;
    WriteInputs(throttle, brake, steer);
}

void ScenarioDriver::WriteInputs(float throttle, float brake, float steer) {
    physics_->throttleInput = throttle;
    physics_->brakeInput = brake;
    physics_->steerInput = steer;
    physics_->handbrakeInput = 0;
}

void ScenarioDriver::WriteTracked(float drive, float turn) {
    platform::AxisRegistry& axes = platform::AxisRegistry::Virtual();
    axes.SetAxis(physics_->excavatorVerticalAxis, drive);
    axes.SetAxis(physics_->excavatorHorizontalAxis, turn);
}

void ScenarioDriver::Release() {
    VehiclePhysics* physics = physics_.get();
    if (!physics) return;
    if (physics->excavator) {
        WriteTracked(0, 0);
        return;
    }
    WriteInputs(0, 0, 0);
    // Holds a car without an on-screen handbrake; one with it takes the control's value.
    physics->handbrakeInput = 1;
    physics->externalController = savedExternal_;
}

} // namespace Construction

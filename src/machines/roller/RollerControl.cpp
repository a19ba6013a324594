/*
 * Poses a roller's drums from its wheel colliders every frame. Start looks up the vehicle physics
 * on the same object, and Update reads that vehicle's left wheels to steer the front frame and
 * spin both drums. Without the physics, Update does nothing.
 */
#include "machines/roller/RollerControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/WheelCollider.h"
#include "vehicles/physics/VehiclePhysics.h"

namespace Construction {

GW_REFLECT(RollerControl) {
    t.Field("frontRoll", &RollerControl::frontRoll);
    t.Field("frontRollDevice", &RollerControl::frontRollDevice);
    t.Field("rearRoll", &RollerControl::rearRoll);
    t.Field("carControl", &RollerControl::carControl);
}

namespace {

void Roll(platform::Transform* drum, const platform::WheelCollider* wheel, float dt) {
    if (!drum || !wheel) return;
    // The turn adds to the drum's present rotation, so dt must be the time since the last call: 10
    // rpm over 0.02 s gives 10 * 6 * 0.02 = 1.2 degrees.
    drum->Rotate(platform::Vector3(1, 0, 0),
                 wheel->rpm() * RollerControl::kDegreesPerRpmSecond * dt);
}

} // namespace

void RollerControl::Start() {
    carControl = GetComponent<VehiclePhysics>();
    if (!carControl) platform::Log::Error("RollerControl on " + GetName() + ": no VehiclePhysics");
}

void RollerControl::Update() {
    VehiclePhysics* car = carControl.get();
    if (!car) return;
    const platform::WheelCollider* front = car->frontLeftWheel.get();
    if (platform::Transform* device = frontRollDevice.get(); device && front) {
        // Only y is replaced, so the frame keeps its own x and z angles.
        platform::Vector3 euler = device->localEulerAngles();
        euler.y = front->steerAngle;
        device->SetLocalEulerAngles(euler);
    }
    float dt = platform::Time::deltaTime();
    Roll(frontRoll.get(), front, dt);
    Roll(rearRoll.get(), car->rearLeftWheel.get(), dt);
}

} // namespace Construction

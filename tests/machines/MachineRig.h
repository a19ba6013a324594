#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/Car.h"

#include <cmath>
#include <vector>

namespace machine_tests {

/// A new object under parent, at a local position.
inline platform::Transform* Child(const char* name, platform::Transform* parent,
                                  platform::Vector3 at = {}) {
    platform::Transform* t = platform::GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(at);
    return t;
}

/// An angle in degrees (0..360, as Euler angles read) as -180..180.
inline float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

/// A machine body floating without gravity or drag (so a velocity set stays as set), with a
/// Car, a tower carrying boom, arm and bucket, two belts and a looping hydraulic sound. The
/// root stays inactive until Activate, so the machine under test can be added and filled first.
/// Both axis registries start and end empty.
struct MachineRig {
    platform::GameObject* root = nullptr;
    platform::Rigidbody* body = nullptr;
    Construction::Car* car = nullptr;
    platform::Transform* tower = nullptr;
    platform::Transform* boom = nullptr;
    platform::Transform* arm = nullptr;
    platform::Transform* bucket = nullptr;
    platform::MeshRenderer* leftBelt = nullptr;
    platform::MeshRenderer* rightBelt = nullptr;
    platform::AudioSource* sound = nullptr;

    explicit MachineRig(Construction::CarType type = Construction::CarType::Excavator) {
        platform::AudioDevice::SetSilent(true);
        ClearAxes();
        root = platform::GameObject::Create("Machine");
        root->SetActive(false);
        car = root->AddComponent<Construction::Car>();
        car->carType = type;
        root->AddComponent<platform::BoxCollider>()->size = {2, 1, 4};
        body = root->AddComponent<platform::Rigidbody>();
        body->useGravity = false;
        body->drag = 0;
        body->angularDrag = 0;
        body->mass = 1000;
        tower = Child("Tower", root->transform());
        boom = Child("Boom", tower);
        arm = Child("Arm", boom);
        bucket = Child("Bucket", arm);
        leftBelt = Child("LeftBelt", root->transform())
                       ->gameObject()
                       ->AddComponent<platform::MeshRenderer>();
        rightBelt = Child("RightBelt", root->transform())
                        ->gameObject()
                        ->AddComponent<platform::MeshRenderer>();
        sound = Child("Hydraulics", root->transform())
                    ->gameObject()
                    ->AddComponent<platform::AudioSource>();
        sound->playOnAwake = false;
        sound->loop = true;
        sound->SetClip(Hum());
    }
    ~MachineRig() { ClearAxes(); }

    void Activate() { root->SetActive(true); }

    static void ClearAxes() {
        platform::AxisRegistry::Joystick().Clear();
        platform::AxisRegistry::Virtual().Clear();
    }
    static void Stick(const char* name, float value) {
        platform::AxisRegistry::Joystick().SetAxis(name, value);
    }
    static void Drive(const char* name, float value) {
        platform::AxisRegistry::Virtual().SetAxis(name, value);
    }

    /// A joint's angle about local z in -180..180.
    static float ZAngle(const platform::Transform* joint) {
        return Signed(joint->localEulerAngles().z);
    }

private:
    static platform::AudioClip* Hum() {
        const int frequency = 8000;
        std::vector<float> samples(frequency);
        for (int i = 0; i < frequency; ++i)
            samples[i] = 0.3f * std::sin(i * 0.1f);
        platform::AudioClip* clip = platform::AudioClip::Create("hum", frequency, 1, frequency);
        clip->SetData(samples);
        return clip;
    }
};

} // namespace machine_tests

#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace physics_tests {

/// Every trigger and collision message, as "object:Call:other".
std::vector<std::string>& Messages();

/// Writes the physics messages its object receives into Messages().
class ContactRecorder : public platform::Behaviour {
    GW_OBJECT(ContactRecorder, platform::Behaviour)
public:
    std::vector<platform::Collision> collisions; ///< every collision message's data
    void OnTriggerEnter(platform::Collider& other) override { Record("TriggerEnter", other); }
    void OnTriggerStay(platform::Collider& other) override { Record("TriggerStay", other); }
    void OnTriggerExit(platform::Collider& other) override { Record("TriggerExit", other); }
    void OnCollisionEnter(const platform::Collision& c) override { Record("CollisionEnter", c); }
    void OnCollisionStay(const platform::Collision& c) override { Record("CollisionStay", c); }
    void OnCollisionExit(const platform::Collision& c) override { Record("CollisionExit", c); }

private:
    void Record(const char* call, platform::Collider& other);
    void Record(const char* call, const platform::Collision& collision);
};

/// A box object with a box collider (and optionally a body).
platform::BoxCollider* MakeBox(const std::string& name, const platform::Vector3& position,
                               const platform::Vector3& size, bool trigger = false);

/// Messages of one kind, e.g. Count("Zone:TriggerEnter:Cart").
int Count(const std::string& message);

} // namespace physics_tests

#pragma once

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

#include <string>

namespace zone_tests {

/// A box object with a box collider, optionally a trigger, optionally under a parent.
inline platform::BoxCollider* Box(const std::string& name, const platform::Vector3& position,
                                  const platform::Vector3& size = {1, 1, 1}, bool trigger = false,
                                  platform::Transform* parent = nullptr) {
    auto* object = platform::GameObject::Create(name, parent);
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<platform::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

/// A unit box on a kinematic body, which a test moves step by step through the volumes.
inline platform::GameObject* Mover(const std::string& name, const platform::Vector3& position) {
    auto* box = Box(name, position);
    box->gameObject()->AddComponent<platform::Rigidbody>()->isKinematic = true;
    return box->gameObject();
}

/// Puts the object somewhere and runs two frames so the physics reports the change.
inline void MoveTo(testing_support::TestWorld& test, platform::GameObject* object,
                   const platform::Vector3& position) {
    object->transform()->SetPosition(position);
    test.Step(2);
}

} // namespace zone_tests

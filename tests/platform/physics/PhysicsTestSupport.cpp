/*
 * Builds box objects for physics tests and logs the contact messages that objects receive. The two
 * Record overloads append "object:call:other" strings to one process-wide list, which Count then
 * searches for exact matches.
 */
#include "PhysicsTestSupport.h"

#include "platform/core/Reflect.h"

#include <algorithm>

using namespace platform;

namespace physics_tests {

GW_REFLECT(ContactRecorder) {}

// Lives until the process ends and is not emptied here, so a test that counts must clear it first.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

void ContactRecorder::Record(const char* call, Collider& other) {
    Messages().push_back(gameObject()->name + ":" + call + ":" + other.gameObject()->name);
}

void ContactRecorder::Record(const char* call, const Collision& collision) {
    collisions.push_back(collision);
    // Falls back to "?" when the collision names no other object.
    Messages().push_back(gameObject()->name + ":" + call + ":" +
                         (collision.gameObject ? collision.gameObject->name : "?"));
}

BoxCollider* MakeBox(const std::string& name, const Vector3& position, const Vector3& size,
                     bool trigger) {
    auto* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

int Count(const std::string& message) {
    return static_cast<int>(std::count(Messages().begin(), Messages().end(), message));
}

} // namespace physics_tests

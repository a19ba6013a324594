#pragma once

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <vector>

namespace platform {

/// Copies a live object tree. Without a parent the copy sits at the root with the original's
/// world pose; under a parent it keeps the original's local values, or its world pose when
/// instantiateInWorldSpace is set. The copy is named "<name>(Clone)".
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool instantiateInWorldSpace = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
/// Builds a template; null (and one error line) when it cannot be built.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

/// Copies the object of a component and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original,
                                                        Transform* parent = nullptr) {
    GameObject* source = original.gameObject();
    GameObject* copy = Instantiate(*source, parent);
    if (!copy) return nullptr;
    // The copy's components stand in the same order as the original's.
    const auto& from = source->components();
    for (size_t i = 0, j = 0; i < from.size(); ++i) {
        if (from[i]->IsDestroyPending()) continue;
        if (from[i].get() == &original) return dynamic_cast<T*>(copy->components()[j].get());
        ++j;
    }
    return copy->GetComponent<T>();
}

/// Destroys an object (with its children) or a component at the end of the frame, or after
/// `delay` seconds of game time.
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(Object* object);

/// The first component of type T on an active object, in creation order.
template <class T> T* FindObjectOfType() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (const auto& object : world->objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        if (T* found = object->template GetComponent<T>()) return found;
    }
    return nullptr;
}

/// Every component of type T on active objects, in creation order.
template <class T> std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    World* world = World::CurrentOrNull();
    if (!world) return found;
    for (const auto& object : world->objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        for (T* component : object->template GetComponents<T>())
            found.push_back(component);
    }
    return found;
}

} // namespace platform

#pragma once

#include "platform/core/Reflection.h"

#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;

/// Base of everything attached to a game object.
class Component : public Object {
    GW_OBJECT(Component, Object)
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    std::string GetName() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

protected:
    friend class GameObject;
    friend class World;
    /// Called once when the component becomes part of a live scene (after its fields are set).
    virtual void OnAttached() {}

    GameObject* gameObject_ = nullptr;
};

} // namespace platform

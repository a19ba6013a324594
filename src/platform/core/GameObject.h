#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class Transform;

/// An entity of the scene graph: a name, a tag, an active flag, a transform and components.
/// Game objects are owned by the world; create them with GameObject::Create.
class GameObject final : public Object {
    GW_OBJECT(GameObject, Object)
public:
    GameObject();
    explicit GameObject(std::string name);
    ~GameObject() override;

    /// Creates a live, active object in the active scene (or under parent).
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    std::string GetName() const override { return name; }
    /// Names from the root down, joined by '/'.
    std::string GetPath() const;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    /// True once the object is part of a live scene (not staged, not being built).
    bool isLive() const { return live_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view otherTag) const { return tag == otherTag; }

    template <class T> T* AddComponent() { return static_cast<T*>(AddComponent(T::StaticType())); }
    /// Adds a component of a registered type; null (and an error) for abstract types.
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        return found;
    }
    /// Depth-first from this object; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// This object, then its parents.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// An active object by name, or by a path "Parent/Child" from a root.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    /// Calls a method registered under that name on every behaviour of this object.
    void SendMessage(const std::string& methodName, const Argument& argument = {});

    /// Attaches a component made elsewhere (by a loader); a live object wakes it at once.
    Component* AttachComponent(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class Transform;
    void UpdateHierarchyActive(bool parentActive);
    /// Every object of this subtree, depth-first, this one first.
    void CollectSubtree(std::vector<GameObject*>& out);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroying_ = false;
    size_t worldIndex_ = SIZE_MAX;
};

} // namespace platform

#include "platform/core/Transform.h"

namespace platform {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* found =
                transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<GameObject*> subtree;
    const_cast<GameObject*>(this)->CollectSubtree(subtree);
    for (GameObject* object : subtree) {
        if (!includeInactive && !object->activeInHierarchy_) continue;
        for (const auto& component : object->components_)
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject()->template GetComponent<T>()) return found;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace platform

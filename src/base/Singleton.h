#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace Construction {

/// Names the template a manager is created from. A manager class carries it as a trait:
///   static inline const TemplateAttribute templateAttribute{"SomeTemplate"};
class TemplateAttribute {
public:
    TemplateAttribute() = default;
    explicit TemplateAttribute(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

template <class T> std::optional<TemplateAttribute> TemplateAttributeOf() {
    if constexpr (requires { T::templateAttribute; })
        return TemplateAttribute(T::templateAttribute);
    else
        return std::nullopt;
}

/// Raised when a manager exists more than once at the moment it is looked up.
class SingletonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of every game-wide manager: gives the manager class T a static Instance that finds or
/// creates the one object carrying it, reports duplicates, and tells listeners when the
/// manager is enabled or disabled.
template <class T> class Singleton : public platform::Behaviour {
public:
    using OnActivatedDelegate = std::function<void(bool enable, const platform::TypeInfo& type)>;

    /// Raised with (true, T's type) when the manager is enabled, (false, ...) when disabled.
    static inline platform::Event<bool, const platform::TypeInfo&> onActivated;
    /// Raised at the same moments, with the flag only.
    static inline platform::Event<bool> OnActivated;

    /// The stored manager; found or created first if none is stored.
    static T* Instance();
    /// Replaces the stored manager.
    static void SetInstance(T* value) { _instance = value; }
    /// True when a manager is stored and alive; never searches or creates.
    static bool IsAwake() { return static_cast<bool>(_instance); }
    /// The stored manager, or the scene's one if none is stored yet; never creates one
    /// (null when the scene has none, as the menu scene has no game managers).
    static T* Find() {
        if (T* stored = _instance.get()) return stored;
        return platform::FindObjectOfType<T>();
    }
    /// Gets Instance, activates its object and, given a parent, moves it under the parent
    /// keeping its world position.
    static T* Activate(platform::GameObject* parent = nullptr);

    /// Clears the stored manager, so that a later Instance searches again.
    void OnApplicationQuit() override { _instance.Reset(); }

    /// Destroys the manager's own object.
    void CloseWindowAndDestroy() { platform::Destroy(gameObject()); }

protected:
    void OnEnable() override { RaiseActivated(true); }
    void OnDisable() override { RaiseActivated(false); }

    /// Puts the manager under the object of that name (created at the scene root if missing),
    /// without keeping the world position. A null name does nothing.
    void SetParent(const char* parentGOName) {
        if (!parentGOName) return;
        SetParent(std::string(parentGOName));
    }
    void SetParent(const std::string& parentGOName) {
        platform::GameObject* parent = platform::GameObject::Find(parentGOName);
        if (!parent) parent = platform::GameObject::Create(parentGOName);
        transform()->SetParent(parent->transform(), false);
    }

    static inline platform::Ref<T> _instance;

private:
    static void RaiseActivated(bool enable) {
        if (onActivated.HasSubscribers()) onActivated.Invoke(enable, T::StaticType());
        if (OnActivated.HasSubscribers()) OnActivated.Invoke(enable);
    }
};

template <class T> T* Singleton<T>::Instance() {
    if (T* stored = _instance.get()) return stored;

    const platform::TypeInfo& type = T::StaticType();
    _instance = platform::FindObjectOfType<T>();
    if (_instance) {
        size_t count = platform::FindObjectsOfType<T>().size();
        if (count > 1) {
            platform::Log::Error("Singleton: there are " + std::to_string(count) + " of " +
                                 type.name);
            throw SingletonException("Too many (" + std::to_string(count) +
                                     ") prefab singletons of type: " + type.name);
        }
        return _instance.get();
    }

    const std::string& name = type.fullName;
    platform::GameObject* holder = platform::GameObject::Find(name);
    if (!holder) holder = platform::GameObject::Find(name + "(Clone)");
    if (!holder) {
        if (auto attribute = TemplateAttributeOf<T>()) {
            std::string templateName = attribute->Name().empty() ? name : attribute->Name();
            std::string error;
            platform::Template* source = platform::Resources::LoadTemplate(templateName, &error);
            if (source) {
                holder = platform::Instantiate(*source);
                if (!holder) error = "the template " + templateName + " could not be built";
            }
            if (!holder)
                // Loading reports its failure as a message; there is no stack to show.
                platform::Log::Error(
                    "could not instantiate prefab even though prefab attribute was set: " + error +
                    "\n");
        }
    }
    if (!holder) holder = platform::GameObject::Create(name);
    T* manager = holder->GetComponent<T>();
    if (!manager) manager = holder->AddComponent<T>();
    _instance = manager;
    return manager;
}

template <class T> T* Singleton<T>::Activate(platform::GameObject* parent) {
    T* manager = Instance();
    manager->gameObject()->SetActive(true);
    if (parent) manager->transform()->SetParent(parent->transform(), true);
    return manager;
}

} // namespace Construction

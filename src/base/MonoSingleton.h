#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"

namespace ZQ::Localization {

/// Base of a behaviour that exists once for the whole run: Instance is the first T in the
/// scene, or a new object named after the type, kept across scene loads, carrying a new T.
template <class T> class MonoSingleton : public platform::Behaviour {
public:
    static T* Instance() {
        if (T* stored = _instance.get()) return stored;
        if (T* found = platform::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        platform::GameObject* holder = platform::GameObject::Create(T::StaticType().name);
        platform::DontDestroyOnLoad(holder);
        // The new behaviour's creation step runs inside AddComponent.
        T* created = holder->AddComponent<T>();
        _instance = created;
        return created;
    }
    /// True when an instance exists; never creates one.
    static bool IsAwake() {
        return static_cast<bool>(_instance) || platform::FindObjectOfType<T>() != nullptr;
    }

protected:
    static inline platform::Ref<T> _instance;
};

} // namespace ZQ::Localization

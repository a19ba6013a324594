#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

class TypeInfo;
template <class T> class TypeBuilder;

/// A generation-checked handle to a registered object: reads as dead once the object is gone,
/// even if its memory or its slot is reused later.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectHandle&) const = default;
};

/// Base of everything the engine owns and hands out by reference: game objects, components
/// and loaded assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The reflected type of this object (see Reflection.h).
    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();
    static void Reflect(TypeBuilder<Object>& t);

    /// Name used in logs and lookups (a component answers with its game object's name).
    virtual std::string GetName() const { return {}; }

    ObjectHandle handle() const { return handle_; }
    /// Unique for the life of the process (never reused).
    uint64_t GetInstanceID() const { return instanceId_; }

    /// True from Destroy until the object is gone at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    /// True when the handle still names a live object.
    static bool IsAlive(ObjectHandle handle);
    static Object* Resolve(ObjectHandle handle);

protected:
    friend class World;
    friend class GameObject;
    bool destroyPending_ = false;

private:
    ObjectHandle handle_;
    uint64_t instanceId_;
};

/// A weak reference to an engine object. It reads as null once the object has been destroyed
/// (at the end of the frame of Destroy, or at once for DestroyImmediate). Behaviours keep
/// Refs across frames, never raw pointers.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return object_ && Object::IsAlive(handle_) ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset(T* object = nullptr) {
        object_ = object;
        if (!object) {
            handle_ = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            handle_ = static_cast<const Object*>(object)->handle();
        } else {
            auto* asObject = dynamic_cast<const Object*>(object);
            handle_ = asObject ? asObject->handle() : ObjectHandle{};
        }
    }

    ObjectHandle handle() const { return handle_; }
    /// The pointer as stored, even if the object is gone (for identity only, never dereferenced).
    T* unchecked() const { return object_; }

private:
    T* object_ = nullptr;
    ObjectHandle handle_;
};

// Comparisons read the live pointer, so a destroyed object's Ref equals null. They are
// templates that take each operand as it is: a member taking `const T*` would tie with the
// built-in pointer comparison reached through `operator T*` (each is the better match for one
// operand), which the standard calls ambiguous. `!=` and the swapped operand order are
// rewritten from these.

/// True when both name the same live object, or both read null.
template <class T, class U>
requires requires(T* t, U* u) { t == u; }
bool operator==(const Ref<T>& a, const Ref<U>& b) { return a.get() == b.get(); }
template <class T, class U>
requires requires(T* t, U* u) { t == u; }
bool operator==(const Ref<T>& a, U* b) { return a.get() == b; }
template <class T> bool operator==(const Ref<T>& a, std::nullptr_t) { return a.get() == nullptr; }

} // namespace platform

#pragma once

#include "platform/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class Component;
class GameObject;
class LoadContext;

using Json = nlohmann::json;

/// Original object -> its copy, used to point references inside a copied tree at the copy.
using RemapTable = std::unordered_map<const Object*, Object*>;

/// The argument of a call by name: none, a bool, an int, a float or a string.
using Argument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { None, Bool, Int, Float, String };

/// One reflected field. Accessors take a pointer to the declaring type (see TypeInfo::cast).
struct FieldInfo {
    std::string name;
    std::string typeName;
    /// Reads the value from scene data; returns an error text on failure.
    std::function<std::optional<std::string>(void* owner, const Json& value, LoadContext& ctx)>
        read;
    /// Writes the value as scene data into out (references as names; used by the inspector
    /// and logs).
    std::function<void(const void* owner, Json& out)> write;
    /// Copies the value from one object to another, remapping references into the copy.
    std::function<void(const void* source, void* target, const RemapTable& remap)> copy;
};

/// One method callable by name (delayed calls, bound calls).
struct MethodInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(void* owner, const Argument& argument)> call;
};

/// Everything the engine knows about a class: its name, base, factory, fields and methods.
class TypeInfo {
public:
    std::string name;     ///< class name without namespace, as scene files name it
    std::string fullName; ///< with namespace, dot-separated ("Construction.PlayerProfile")
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    /// Creates a fresh instance (null for abstract classes).
    std::function<Object*()> create;
    /// Object* -> pointer to this type, as the field and method accessors expect.
    void* (*cast)(Object*) = nullptr;
    /// Exact dynamic test: is this object of this type or derived from it.
    bool (*isInstance)(const Object*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    /// Finds a field here or in a base; sets declaringType to where it was found.
    const FieldInfo* FindField(std::string_view fieldName,
                               const TypeInfo** declaringType = nullptr) const;
    const MethodInfo* FindMethod(std::string_view methodName,
                                 const TypeInfo** declaringType = nullptr) const;
    bool IsA(const TypeInfo& other) const;

    /// Calls a registered method on an object of this type; false when there is none.
    bool CallMethod(Object& object, std::string_view methodName,
                    const Argument& argument = {}) const;
    /// Copies every reflected field (own and inherited) from source to target.
    void CopyFields(const Object& source, Object& target, const RemapTable& remap) const;
    /// Every reflected field (own and inherited) as scene data.
    Json WriteFields(const Object& object) const;
};

/// All registered types by class name.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    /// Creates and registers the type information of T (called once per class through
    /// T::StaticType()).
    template <class T> static TypeInfo& Define();

private:
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

/// Full name of a type with its namespace, e.g. "Construction::PlayerProfile".
template <class T> std::string_view QualifiedTypeName() {
    std::string_view text = __PRETTY_FUNCTION__;
    auto start = text.find("T = ") + 4;
    auto end = text.find_first_of(";]", start);
    return text.substr(start, end - start);
}

std::string DottedName(std::string_view qualified);
std::string ShortName(std::string_view qualified);

template <class V> struct FieldTraits; // defined in FieldTraits.h

/// Argument conversion for methods callable by name.
template <class A> struct ArgumentTraits;
template <> struct ArgumentTraits<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static bool From(const Argument& a);
};
template <> struct ArgumentTraits<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static int From(const Argument& a);
};
template <> struct ArgumentTraits<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static float From(const Argument& a);
};
template <> struct ArgumentTraits<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
    static std::string From(const Argument& a);
};

/// Fills a TypeInfo from a class's Reflect function.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V> TypeBuilder& Field(const char* name, V T::*member) {
        FieldInfo field;
        field.name = name;
        field.typeName = FieldTraits<V>::TypeName();
        field.read = [member](void* owner, const Json& value, LoadContext& ctx) {
            return FieldTraits<V>::Read(static_cast<T*>(owner)->*member, value, ctx);
        };
        field.write = [member](const void* owner, Json& out) {
            FieldTraits<V>::Write(static_cast<const T*>(owner)->*member, out);
        };
        field.copy = [member](const void* source, void* target, const RemapTable& remap) {
            V& value = static_cast<T*>(target)->*member;
            value = static_cast<const T*>(source)->*member;
            FieldTraits<V>::Remap(value, remap);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    TypeBuilder& Method(const char* name, void (T::*method)()) {
        info_.methods.push_back({name, ArgumentKind::None, [method](void* owner, const Argument&) {
                                     (static_cast<T*>(owner)->*method)();
                                 }});
        return *this;
    }

    template <class A> TypeBuilder& Method(const char* name, void (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        info_.methods.push_back(
            {name, ArgumentTraits<Plain>::kind, [method](void* owner, const Argument& argument) {
                 (static_cast<T*>(owner)->*method)(ArgumentTraits<Plain>::From(argument));
             }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> TypeInfo& TypeRegistry::Define() {
    auto info = std::make_unique<TypeInfo>();
    std::string_view qualified = QualifiedTypeName<T>();
    info->name = ShortName(qualified);
    info->fullName = DottedName(qualified);
    if constexpr (!std::is_same_v<T, Object>) info->base = &T::Super::StaticType();
    info->isComponent = std::is_base_of_v<Component, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = []() -> Object* { return new T(); };
    }
    info->cast = [](Object* object) -> void* { return static_cast<T*>(object); };
    info->isInstance = [](const Object* object) {
        return dynamic_cast<const T*>(object) != nullptr;
    };
    TypeBuilder<T> builder(*info);
    T::Reflect(builder);
    return Add(std::move(info));
}

#define GW_CONCAT_INNER(a, b) a##b
#define GW_CONCAT(a, b) GW_CONCAT_INNER(a, b)

/// In a class body: declares the reflection of a class derived from Base.
#define GW_OBJECT(Type, Base)                                                                      \
public:                                                                                            \
    using Super = Base;                                                                            \
    static const ::platform::TypeInfo& StaticType();                                               \
    const ::platform::TypeInfo& GetType() const override { return StaticType(); }                  \
    static void Reflect(::platform::TypeBuilder<Type>& t);

/// In a source file, in the class's namespace: registers the class and opens the body of its
/// Reflect function, in which `t` adds fields and methods:
///   GW_REFLECT(Car) { t.Field("carType", &Car::carType); }
#define GW_REFLECT(Type)                                                                           \
    const ::platform::TypeInfo& Type::StaticType() {                                               \
        static const ::platform::TypeInfo& info = ::platform::TypeRegistry::Define<Type>();        \
        return info;                                                                               \
    }                                                                                              \
    namespace {                                                                                    \
    [[maybe_unused]] const bool GW_CONCAT(gwRegistered, __LINE__) = (Type::StaticType(), true);    \
    }                                                                                              \
    void Type::Reflect([[maybe_unused]] ::platform::TypeBuilder<Type>& t)

} // namespace platform

#pragma once

// How each kind of reflected field is read from scene data, written back and copied.
// Included by the source files that register fields (through Reflect.h). The readers and
// writers only name the JSON value type: what they do with it is in FieldTraits.cpp, so that
// registering fields does not compile the JSON library. Loaders that work on JSON themselves
// include FieldJson.h.

#include "platform/core/Asset.h"
#include "platform/core/Enum.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Resources.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace platform {

using FieldError = std::optional<std::string>;

/// State of one file being loaded: references by "#id" are collected while objects are built
/// and resolved once the whole file is there.
class LoadContext {
public:
    using Resolver = std::function<FieldError(GameObject* target)>;
    virtual ~LoadContext() = default;
    /// Records a reference to the object with this id (without '#').
    virtual void AddReference(const std::string& id, Resolver resolve) = 0;
};

namespace detail {

// The JSON operations the field templates below are made of (FieldTraits.cpp).
bool IsNull(const Json& value);
/// The value as a content path (a string).
FieldError ReadContentPath(std::string& out, const Json& value);
/// The id of a reference "#id", without the '#'.
FieldError ReadReferenceId(std::string& out, const Json& value);
/// The number of items of an array.
FieldError ReadArraySize(size_t& out, const Json& value);
const Json& ArrayItem(const Json& array, size_t index);
/// A member's name or number into the member's number.
FieldError ReadEnum(int& out, const Json& value, const EnumDescription& names);
/// A whole number that the integer type I holds (defined in FieldJson.h, made for every
/// standard integer type in FieldTraits.cpp).
template <class I> FieldError ReadInteger(I& out, const Json& value);
/// A finite number within the floating-point type F's range (as ReadInteger).
template <class F> FieldError ReadReal(F& out, const Json& value, const std::string& typeName);
/// A JSON object's keys read into the fields of a record of this type.
FieldError ReadRecord(void* record, const TypeInfo& type, const Json& value, LoadContext& ctx);

void WriteNull(Json& out);
void WriteString(Json& out, const std::string& text);
void WriteSigned(Json& out, long long value);
void WriteUnsigned(Json& out, unsigned long long value);
void WriteReal(Json& out, double value);
/// Makes out an empty array; AppendItem adds a null item and returns it.
void WriteEmptyArray(Json& out);
Json& AppendItem(Json& array);
void WriteEnum(Json& out, int value, const EnumDescription& names);
void WriteRecord(Json& out, const void* record, const TypeInfo& type);

// From the compiler's name, not T::StaticType(): a class may refer to its own type, and its
// type information is still being built when its field types are named.
template <class T> std::string ReferencedTypeName() { return ShortName(QualifiedTypeName<T>()); }

/// Record types (plain data with a static Reflect and no Object base) read field by field.
template <class R>
concept Record = !std::is_base_of_v<Object, R> && requires(TypeBuilder<R> & builder) {
    R::Reflect(builder);
};

template <Record R> const TypeInfo& RecordType() {
    static const TypeInfo info = [] {
        TypeInfo made;
        std::string_view qualified = QualifiedTypeName<R>();
        made.name = ShortName(qualified);
        made.fullName = DottedName(qualified);
        TypeBuilder<R> builder(made);
        R::Reflect(builder);
        return made;
    }();
    return info;
}

} // namespace detail

template <> struct FieldTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static FieldError Read(bool& out, const Json& value, LoadContext& ctx);
    static void Write(bool value, Json& out);
    static void Remap(bool&, const RemapTable&) {}
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldTraits<I> {
    static std::string TypeName() { return "int"; }
    static FieldError Read(I& out, const Json& value, LoadContext&) {
        return detail::ReadInteger(out, value);
    }
    static void Write(I value, Json& out) {
        if constexpr (std::is_signed_v<I>)
            detail::WriteSigned(out, value);
        else
            detail::WriteUnsigned(out, value);
    }
    static void Remap(I&, const RemapTable&) {}
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldTraits<F> {
    static std::string TypeName() { return "float"; }
    static FieldError Read(F& out, const Json& value, LoadContext&) {
        return detail::ReadReal(out, value, TypeName());
    }
    static void Write(F value, Json& out) { detail::WriteReal(out, static_cast<double>(value)); }
    static void Remap(F&, const RemapTable&) {}
};

template <> struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static FieldError Read(std::string& out, const Json& value, LoadContext& ctx);
    static void Write(const std::string& value, Json& out) { detail::WriteString(out, value); }
    static void Remap(std::string&, const RemapTable&) {}
};

/// A member's name ("Truck"), or its number; written as the name.
template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static std::string TypeName() { return std::string(EnumNames<E>().name); }
    static FieldError Read(E& out, const Json& value, LoadContext&) {
        int number = 0;
        if (auto error = detail::ReadEnum(number, value, EnumNames<E>())) return error;
        out = static_cast<E>(number);
        return std::nullopt;
    }
    static void Write(E value, Json& out) {
        detail::WriteEnum(out, static_cast<int>(value), EnumNames<E>());
    }
    static void Remap(E&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static FieldError Read(Vector2& out, const Json& value, LoadContext& ctx);
    static void Write(const Vector2& v, Json& out);
    static void Remap(Vector2&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static FieldError Read(Vector3& out, const Json& value, LoadContext& ctx);
    static void Write(const Vector3& v, Json& out);
    static void Remap(Vector3&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector4> {
    static std::string TypeName() { return "Vector4"; }
    static FieldError Read(Vector4& out, const Json& value, LoadContext& ctx);
    static void Write(const Vector4& v, Json& out);
    static void Remap(Vector4&, const RemapTable&) {}
};

/// A rotation is written as Euler angles [x, y, z] in degrees, or as a quaternion [x, y, z, w].
template <> struct FieldTraits<Quaternion> {
    static std::string TypeName() { return "Quaternion"; }
    static FieldError Read(Quaternion& out, const Json& value, LoadContext& ctx);
    static void Write(const Quaternion& q, Json& out);
    static void Remap(Quaternion&, const RemapTable&) {}
};

/// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldTraits<Color> {
    static std::string TypeName() { return "Color"; }
    static FieldError Read(Color& out, const Json& value, LoadContext& ctx);
    static void Write(const Color& c, Json& out);
    static void Remap(Color&, const RemapTable&) {}
};

/// {"center": [x, y, z], "size": [x, y, z]}
template <> struct FieldTraits<Bounds> {
    static std::string TypeName() { return "Bounds"; }
    static FieldError Read(Bounds& out, const Json& value, LoadContext& ctx);
    static void Write(const Bounds& b, Json& out);
    static void Remap(Bounds&, const RemapTable&) {}
};

/// A reference: "#id" to an object of the same file (the field's type picks the component
/// taken from it), or a content path to an asset; null for none.
template <class T> struct FieldTraits<Ref<T>> {
    static std::string TypeName() { return "Ref<" + detail::ReferencedTypeName<T>() + ">"; }
    static FieldError Read(Ref<T>& out, const Json& value, LoadContext& ctx) {
        if (detail::IsNull(value)) {
            out.Reset();
            return std::nullopt;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            std::string path;
            if (auto error = detail::ReadContentPath(path, value)) return error;
            std::string error;
            T* asset = Resources::Load<T>(path, &error);
            if (!asset) return error;
            out = asset;
            return std::nullopt;
        } else {
            std::string id;
            if (auto error = detail::ReadReferenceId(id, value)) return error;
            ctx.AddReference(id, [&out, id](GameObject* target) -> FieldError {
                if constexpr (std::is_same_v<T, GameObject>) {
                    out = target;
                } else if constexpr (std::is_same_v<T, Transform>) {
                    out = target->transform();
                } else {
                    T* component = nullptr;
                    for (const auto& candidate : target->components())
                        if ((component = dynamic_cast<T*>(candidate.get()))) break;
                    if (!component) return "#" + id + " has no " + detail::ReferencedTypeName<T>();
                    out = component;
                }
                return std::nullopt;
            });
            return std::nullopt;
        }
    }
    static void Write(const Ref<T>& ref, Json& out) {
        T* target = ref.get();
        if (!target) return detail::WriteNull(out);
        if constexpr (std::is_base_of_v<Asset, T>) {
            detail::WriteString(out, static_cast<const Asset*>(target)->path);
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            detail::WriteString(out, "#" + (object ? object->GetName() : std::string()));
        }
    }
    static void Remap(Ref<T>& ref, const RemapTable& remap) {
        T* target = ref.get();
        if (!target) return;
        const Object* object = dynamic_cast<const Object*>(target);
        auto found = remap.find(object);
        if (found != remap.end()) ref = dynamic_cast<T*>(found->second);
    }
};

template <class V> struct FieldTraits<std::vector<V>> {
    static std::string TypeName() { return "List<" + FieldTraits<V>::TypeName() + ">"; }
    static FieldError Read(std::vector<V>& out, const Json& value, LoadContext& ctx) {
        size_t count = 0;
        if (auto error = detail::ReadArraySize(count, value)) return error;
        out.clear();
        // References into the list must stay valid until the file is resolved: size it first.
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            if (auto error = FieldTraits<V>::Read(out[i], detail::ArrayItem(value, i), ctx))
                return "[" + std::to_string(i) + "]: " + *error;
        return std::nullopt;
    }
    static void Write(const std::vector<V>& list, Json& out) {
        detail::WriteEmptyArray(out);
        for (const V& item : list)
            FieldTraits<V>::Write(item, detail::AppendItem(out));
    }
    static void Remap(std::vector<V>& list, const RemapTable& remap) {
        for (V& item : list)
            FieldTraits<V>::Remap(item, remap);
    }
};

/// Plain data records (a struct with a static Reflect) are JSON objects of their fields.
template <detail::Record R> struct FieldTraits<R> {
    static std::string TypeName() { return detail::RecordType<R>().name; }
    static FieldError Read(R& out, const Json& value, LoadContext& ctx) {
        return detail::ReadRecord(&out, detail::RecordType<R>(), value, ctx);
    }
    static void Write(const R& record, Json& out) {
        detail::WriteRecord(out, &record, detail::RecordType<R>());
    }
    static void Remap(R& record, const RemapTable& remap) {
        const TypeInfo& type = detail::RecordType<R>();
        R copy = record;
        for (const FieldInfo& field : type.fields)
            field.copy(&copy, &record, remap);
    }
};

} // namespace platform

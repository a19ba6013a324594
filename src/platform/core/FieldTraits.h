#pragma once

// How each kind of reflected field is read from scene data, written back and copied.
// Included by the source files that register fields (through Reflect.h).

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

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

inline std::string Describe(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

inline FieldError Expected(const char* what, const Json& value) {
    return std::string("expected ") + what + ", got " + Describe(value);
}

inline FieldError OutOfRange(const Json& value, const std::string& typeName) {
    return "value " + Describe(value) + " is out of range for " + typeName;
}

/// A JSON number into the integer type I: whole numbers only (2.0 is taken as 2), and only
/// those that I holds. A number outside I would otherwise wrap or be undefined behaviour.
template <class I> FieldError ReadInteger(I& out, const Json& value) {
    using Limits = std::numeric_limits<I>;
    auto outOfRange = [&value] {
        return OutOfRange(value, std::string(std::is_signed_v<I> ? "int" : "uint") +
                                     std::to_string(Limits::digits + std::is_signed_v<I>) + " (" +
                                     std::to_string(Limits::min()) + " to " +
                                     std::to_string(Limits::max()) + ")");
    };
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Limits::max())) return outOfRange();
        out = static_cast<I>(number);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (number < Limits::min() || number > Limits::max()) return outOfRange();
        } else {
            // Non-negative integers come as unsigned; this one is below zero.
            return outOfRange();
        }
        out = static_cast<I>(number);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (!std::isfinite(number) || number != std::trunc(number))
            return Expected("a whole number", value);
        // Powers of two, exact as doubles: [-2^digits, 2^digits) for signed types.
        double end = std::ldexp(1.0, Limits::digits);
        double start = std::is_signed_v<I> ? -end : 0.0;
        if (number < start || number >= end) return outOfRange();
        out = static_cast<I>(number);
        return std::nullopt;
    }
    return Expected("a whole number", value);
}

/// A JSON number into the floating-point type F: finite and within F's range.
template <class F> FieldError ReadReal(F& out, const Json& value, const std::string& typeName) {
    if (!value.is_number()) return Expected("a number", value);
    double number = value.get<double>();
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<F>::max()))
        return OutOfRange(value, typeName);
    out = static_cast<F>(number);
    return std::nullopt;
}

template <size_t N> FieldError ReadFloats(const Json& value, float (&out)[N], size_t minimum) {
    if (!value.is_array() || value.size() < minimum || value.size() > N)
        return Expected("an array of numbers", value);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return Expected("an array of numbers", value);
        if (auto error = ReadReal(out[i], value[i], "float"))
            return "[" + std::to_string(i) + "]: " + *error;
    }
    return std::nullopt;
}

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
    static FieldError Read(bool& out, const Json& value, LoadContext&) {
        if (!value.is_boolean()) return detail::Expected("true or false", value);
        out = value.get<bool>();
        return std::nullopt;
    }
    static Json Write(bool value) { return value; }
    static void Remap(bool&, const RemapTable&) {}
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldTraits<I> {
    static std::string TypeName() { return "int"; }
    static FieldError Read(I& out, const Json& value, LoadContext&) {
        return detail::ReadInteger(out, value);
    }
    static Json Write(I value) { return value; }
    static void Remap(I&, const RemapTable&) {}
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldTraits<F> {
    static std::string TypeName() { return "float"; }
    static FieldError Read(F& out, const Json& value, LoadContext&) {
        return detail::ReadReal(out, value, TypeName());
    }
    static Json Write(F value) { return value; }
    static void Remap(F&, const RemapTable&) {}
};

template <> struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static FieldError Read(std::string& out, const Json& value, LoadContext&) {
        if (!value.is_string()) return detail::Expected("a string", value);
        out = value.get<std::string>();
        return std::nullopt;
    }
    static Json Write(const std::string& value) { return value; }
    static void Remap(std::string&, const RemapTable&) {}
};

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
    static std::string TypeName() { return std::string(EnumNames<E>().name); }
    static FieldError Read(E& out, const Json& value, LoadContext&) {
        if (value.is_number_integer()) {
            // A number must be one of the members': any other would be a value that no code
            // handles.
            int number = 0;
            if (detail::ReadInteger(number, value))
                return "unknown " + TypeName() + " value " + detail::Describe(value);
            if (IsEnumMember<E>(number)) {
                out = static_cast<E>(number);
                return std::nullopt;
            }
            return "unknown " + TypeName() + " value " + detail::Describe(value);
        }
        if (value.is_string()) {
            if (auto parsed = EnumFromString<E>(value.get<std::string>())) {
                out = *parsed;
                return std::nullopt;
            }
            return "unknown " + TypeName() + " value " + detail::Describe(value);
        }
        return detail::Expected("a member name or a number", value);
    }
    static Json Write(E value) { return EnumToString(value); }
    static void Remap(E&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static FieldError Read(Vector2& out, const Json& value, LoadContext&) {
        float v[2] = {0, 0};
        if (auto error = detail::ReadFloats(value, v, 2)) return error;
        out = {v[0], v[1]};
        return std::nullopt;
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
    static void Remap(Vector2&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static FieldError Read(Vector3& out, const Json& value, LoadContext&) {
        float v[3] = {0, 0, 0};
        if (auto error = detail::ReadFloats(value, v, 3)) return error;
        out = {v[0], v[1], v[2]};
        return std::nullopt;
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Remap(Vector3&, const RemapTable&) {}
};

template <> struct FieldTraits<Vector4> {
    static std::string TypeName() { return "Vector4"; }
    static FieldError Read(Vector4& out, const Json& value, LoadContext&) {
        float v[4] = {0, 0, 0, 0};
        if (auto error = detail::ReadFloats(value, v, 4)) return error;
        out = {v[0], v[1], v[2], v[3]};
        return std::nullopt;
    }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static void Remap(Vector4&, const RemapTable&) {}
};

/// A rotation is written as Euler angles [x, y, z] in degrees, or as a quaternion [x, y, z, w].
template <> struct FieldTraits<Quaternion> {
    static std::string TypeName() { return "Quaternion"; }
    static FieldError Read(Quaternion& out, const Json& value, LoadContext&) {
        float v[4] = {0, 0, 0, 1};
        if (auto error = detail::ReadFloats(value, v, 3)) return error;
        out = value.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                                : Quaternion(v[0], v[1], v[2], v[3]).normalized();
        return std::nullopt;
    }
    static Json Write(const Quaternion& q) { return Json::array({q.x, q.y, q.z, q.w}); }
    static void Remap(Quaternion&, const RemapTable&) {}
};

/// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldTraits<Color> {
    static std::string TypeName() { return "Color"; }
    static FieldError Read(Color& out, const Json& value, LoadContext&) {
        if (value.is_string()) {
            std::string text = value.get<std::string>();
            if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto channel = [&](size_t at) {
                    return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.f;
                };
                out =
                    Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
                return std::nullopt;
            }
            return detail::Expected("a colour", value);
        }
        float v[4] = {0, 0, 0, 1};
        if (auto error = detail::ReadFloats(value, v, 3)) return error;
        out = Color(v[0], v[1], v[2], v[3]);
        return std::nullopt;
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Remap(Color&, const RemapTable&) {}
};

template <> struct FieldTraits<Bounds> {
    static std::string TypeName() { return "Bounds"; }
    static FieldError Read(Bounds& out, const Json& value, LoadContext& ctx) {
        if (!value.is_object() || !value.contains("center") || !value.contains("size"))
            return detail::Expected("{\"center\": [...], \"size\": [...]}", value);
        Vector3 center, size;
        if (auto error = FieldTraits<Vector3>::Read(center, value["center"], ctx)) return error;
        if (auto error = FieldTraits<Vector3>::Read(size, value["size"], ctx)) return error;
        out = Bounds(center, size);
        return std::nullopt;
    }
    static Json Write(const Bounds& b) {
        return {{"center", FieldTraits<Vector3>::Write(b.center)},
                {"size", FieldTraits<Vector3>::Write(b.size())}};
    }
    static void Remap(Bounds&, const RemapTable&) {}
};

/// A reference: "#id" to an object of the same file (the field's type picks the component
/// taken from it), or a content path to an asset; null for none.
template <class T> struct FieldTraits<Ref<T>> {
    static std::string TypeName() { return "Ref<" + detail::ReferencedTypeName<T>() + ">"; }
    static FieldError Read(Ref<T>& out, const Json& value, LoadContext& ctx) {
        if (value.is_null()) {
            out.Reset();
            return std::nullopt;
        }
        if constexpr (std::is_base_of_v<Asset, T>) {
            if (!value.is_string()) return detail::Expected("a content path", value);
            std::string error;
            T* asset = Resources::Load<T>(value.get<std::string>(), &error);
            if (!asset) return error;
            out = asset;
            return std::nullopt;
        } else {
            if (!value.is_string() || value.get<std::string>().rfind('#', 0) != 0)
                return detail::Expected("a reference \"#id\"", value);
            std::string id = value.get<std::string>().substr(1);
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
    static Json Write(const Ref<T>& ref) {
        T* target = ref.get();
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<Asset, T>) {
            return static_cast<const Asset*>(target)->path;
        } else {
            const Object* object = dynamic_cast<const Object*>(target);
            return "#" + (object ? object->GetName() : std::string());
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
        if (!value.is_array()) return detail::Expected("an array", value);
        out.clear();
        // References into the list must stay valid until the file is resolved: size it first.
        out.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i)
            if (auto error = FieldTraits<V>::Read(out[i], value[i], ctx))
                return "[" + std::to_string(i) + "]: " + *error;
        return std::nullopt;
    }
    static Json Write(const std::vector<V>& list) {
        Json result = Json::array();
        for (const V& item : list)
            result.push_back(FieldTraits<V>::Write(item));
        return result;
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
        if (!value.is_object()) return detail::Expected("an object", value);
        const TypeInfo& type = detail::RecordType<R>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const FieldInfo* field = type.FindField(it.key());
            if (!field) return "unknown field \"" + it.key() + "\" of " + type.name;
            if (auto error = field->read(&out, it.value(), ctx)) return it.key() + ": " + *error;
        }
        return std::nullopt;
    }
    static Json Write(const R& record) {
        Json result = Json::object();
        for (const FieldInfo& field : detail::RecordType<R>().fields)
            result[field.name] = field.write(&record);
        return result;
    }
    static void Remap(R& record, const RemapTable& remap) {
        const TypeInfo& type = detail::RecordType<R>();
        R copy = record;
        for (const FieldInfo& field : type.fields)
            field.copy(&copy, &record, remap);
    }
};

} // namespace platform

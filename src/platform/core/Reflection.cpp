/*
 * Keeps the process-wide table of reflected types and uses their field and method lists to find
 * members, call methods by name, copy fields and write them as JSON. Walks over a type start at
 * the type itself and follow base up to the root. Field and method functions take an untyped
 * pointer, so the declaring type's cast must first convert the Object. The argument conversions at
 * the end turn a variant value into the parameter type a method wants.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <map>

namespace platform {

namespace {

// The transparent std::less<> lets Find search with a string_view without building a string. As a
// function-local static, the map exists as soon as the first type registers, even during static
// initialization.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& Types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    return types;
}

} // namespace

// The static reference makes Define run once, on the first call.
const TypeInfo& Object::StaticType() {
    static const TypeInfo& info = TypeRegistry::Define<Object>();
    return info;
}

void Object::Reflect(TypeBuilder<Object>&) {}

// Replaces each "::" with one dot, so "a::b::C" becomes "a.b.C"; a single colon is kept as it is.
std::string DottedName(std::string_view qualified) {
    std::string result;
    for (size_t i = 0; i < qualified.size(); ++i) {
        if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            result += '.';
            ++i;
        } else {
            result += qualified[i];
        }
    }
    return result;
}

// Keeps what follows the last "::", so "a::b::C" gives "C"; a name without "::" comes back whole.
std::string ShortName(std::string_view qualified) {
    auto last = qualified.rfind("::");
    return std::string(last == std::string_view::npos ? qualified : qualified.substr(last + 2));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto found = types.find(name);
    return found == types.end() ? nullptr : found->second.get();
}

// The list is sorted by name, as the map is, and not by order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : Types())
        all.push_back(info.get());
    return all;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    auto& types = Types();
    // Claims the name with an empty entry first, so info is still intact for the error message if
    // the name is taken.
    auto [it, inserted] = types.try_emplace(info->name, nullptr);
    if (!inserted) {
        // Two classes with one short name would make scene files ambiguous; keep the first.
        Log::Error("Reflection: type name registered twice: " + info->fullName + " and " +
                   it->second->fullName);
        // The caller gets a reference either way, so the rejected type is kept alive here until
        // exit. Find and All do not see it.
        static std::vector<std::unique_ptr<TypeInfo>> orphans;
        orphans.push_back(std::move(info));
        return *orphans.back();
    }
    it->second = std::move(info);
    return *it->second;
}

// Searches derived types before their bases, so a derived field hides a base field of the same
// name. declaringType is written only on a hit.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName,
                                     const TypeInfo** declaringType) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const FieldInfo& field : type->fields) {
            if (field.name == fieldName) {
                if (declaringType) *declaringType = type;
                return &field;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName,
                                       const TypeInfo** declaringType) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        for (const MethodInfo& method : type->methods) {
            if (method.name == methodName) {
                if (declaringType) *declaringType = type;
                return &method;
            }
        }
    }
    return nullptr;
}

// Compares addresses, not names, and a type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base)
        if (type == &other) return true;
    return false;
}

bool TypeInfo::CallMethod(Object& object, std::string_view methodName,
                          const Argument& argument) const {
    const TypeInfo* declaring = nullptr;
    const MethodInfo* method = FindMethod(methodName, &declaring);
    if (!method) return false;
    // Casts to the type that declared the method, which may be a base of this one, because call
    // expects a pointer to exactly that class.
    method->call(declaring->cast(&object), argument);
    return true;
}

// Both objects must be of this type or derived from it, since each is cast to every type on the
// chain that has fields. The const_cast only satisfies the signature of cast; the source is handed
// on as const.
void TypeInfo::CopyFields(const Object& source, Object& target, const RemapTable& remap) const {
    for (const TypeInfo* type = this; type; type = type->base) {
        if (type->fields.empty()) continue;
        const void* from = type->cast(const_cast<Object*>(&source));
        void* to = type->cast(&target);
        for (const FieldInfo& field : type->fields)
            field.copy(from, to, remap);
    }
}

Json TypeInfo::WriteFields(const Object& object) const {
    // Starting from an object rather than null makes a type without fields give {}.
    Json result = Json::object();
    for (const TypeInfo* type = this; type; type = type->base) {
        const void* from = type->cast(const_cast<Object*>(&object));
        for (const FieldInfo& field : type->fields)
            field.write(from, result[field.name]);
    }
    return result;
}

// A number counts as true unless it is zero, so 0.5 gives true; other kinds of value give false.
bool ArgumentTraits<bool>::From(const Argument& a) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return *v != 0;
    if (auto* v = std::get_if<float>(&a)) return *v != 0;
    return false;
}

// A float loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int ArgumentTraits<int>::From(const Argument& a) {
    if (auto* v = std::get_if<int>(&a)) return *v;
    if (auto* v = std::get_if<float>(&a)) return static_cast<int>(*v);
    if (auto* v = std::get_if<bool>(&a)) return *v ? 1 : 0;
    return 0;
}

float ArgumentTraits<float>::From(const Argument& a) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
    if (auto* v = std::get_if<bool>(&a)) return *v ? 1.f : 0.f;
    return 0;
}

// Numbers and bools are not formatted as text; they give an empty string.
std::string ArgumentTraits<std::string>::From(const Argument& a) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    return {};
}

} // namespace platform

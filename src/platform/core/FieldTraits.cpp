/*
 * Converts JSON values into C++ field values and back for basic, math, enum and record types. A
 * reader checks the kind of value, fills its out parameter and returns nullopt, or returns a
 * message that callers pass up, with records adding the key that failed. The functions in detail
 * do the JSON work for the templates in the header, while the FieldTraits members below them
 * handle bool, string and the math types. Writers report no errors and replace whatever the output
 * value held.
 */
#include "platform/core/FieldTraits.h"

#include "platform/core/FieldJson.h"

namespace platform {

namespace detail {

bool IsNull(const Json& value) { return value.is_null(); }

FieldError ReadContentPath(std::string& out, const Json& value) {
    if (!value.is_string()) return Expected("a content path", value);
    out = value.get<std::string>();
    return std::nullopt;
}

FieldError ReadReferenceId(std::string& out, const Json& value) {
    // rfind with start position 0 can only match at the front, so this is a prefix test. "#door"
    // gives the id "door".
    if (!value.is_string() || value.get<std::string>().rfind('#', 0) != 0)
        return Expected("a reference \"#id\"", value);
    out = value.get<std::string>().substr(1);
    return std::nullopt;
}

FieldError ReadArraySize(size_t& out, const Json& value) {
    if (!value.is_array()) return Expected("an array", value);
    out = value.size();
    return std::nullopt;
}

// The index must be below the count from ReadArraySize, as nothing is checked here. The result
// refers into the array and lives no longer than it does.
const Json& ArrayItem(const Json& array, size_t index) { return array[index]; }

// Numbers and names are both looked up by scanning the member list, and out changes only on a
// match. A number with a fraction part, such as 1.0, is not an integer to the JSON library and
// falls through to the last error.
FieldError ReadEnum(int& out, const Json& value, const EnumDescription& names) {
    const std::string typeName(names.name);
    if (value.is_number_integer()) {
        // A number must be one of the members': any other would be a value that no code
        // handles.
        int number = 0;
        // A number too large for int fails here. Its own message is dropped so that it reads like
        // any other unknown member.
        if (ReadInteger(number, value)) return "unknown " + typeName + " value " + Describe(value);
        for (const auto& [name, member] : names.members) {
            if (member == number) {
                out = number;
                return std::nullopt;
            }
        }
        return "unknown " + typeName + " value " + Describe(value);
    }
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (const auto& [name, member] : names.members) {
            if (name == text) {
                out = member;
                return std::nullopt;
            }
        }
        return "unknown " + typeName + " value " + Describe(value);
    }
    return Expected("a member name or a number", value);
}

// The keys in the JSON drive the loop, so a field that is not mentioned keeps the value it had,
// and a key without a field is an error. Fields read before a failing one stay changed. The record
// must not move until the context has resolved its references, because Ref fields hand over the
// address of their slot.
FieldError ReadRecord(void* record, const TypeInfo& type, const Json& value, LoadContext& ctx) {
    if (!value.is_object()) return Expected("an object", value);
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* field = type.FindField(it.key());
        if (!field) return "unknown field \"" + it.key() + "\" of " + type.name;
        // Each level puts its key in front, so a failure in field "speed" of a record held in
        // field "engine" reads "engine: speed: ...".
        if (auto error = field->read(record, it.value(), ctx)) return it.key() + ": " + *error;
    }
    return std::nullopt;
}

void WriteNull(Json& out) { out = nullptr; }
void WriteString(Json& out, const std::string& text) { out = text; }
void WriteSigned(Json& out, long long value) { out = static_cast<std::int64_t>(value); }
// Kept apart from WriteSigned because the upper half of the unsigned range does not fit a signed
// integer: 18446744073709551615 would turn into -1.
void WriteUnsigned(Json& out, unsigned long long value) { out = static_cast<std::uint64_t>(value); }
void WriteReal(Json& out, double value) { out = value; }
void WriteEmptyArray(Json& out) { out = Json::array(); }
// The returned reference holds only until the next append to the same array, which may move the
// items. Callers fill one item before asking for another.
Json& AppendItem(Json& array) {
    array.push_back(nullptr);
    return array.back();
}

// When several members share a number, the one listed first gives the name.
void WriteEnum(Json& out, int value, const EnumDescription& names) {
    for (const auto& [name, member] : names.members) {
        if (member == value) {
            out = std::string(name);
            return;
        }
    }
    out = std::to_string(value);
}

// Starting from an empty object makes a record without fields come out as {} and not null.
// Indexing by the field's name creates the entry that the field's writer then fills.
void WriteRecord(Json& out, const void* record, const TypeInfo& type) {
    out = Json::object();
    for (const FieldInfo& field : type.fields)
        field.write(record, out[field.name]);
}

// The integer and floating-point fields of every standard type read through these.
template FieldError ReadInteger(char&, const Json&);
// char, signed char and unsigned char are three distinct types, so each needs its own line. A type
// missing from this list fails at link time in files that see only the header's declaration.
template FieldError ReadInteger(signed char&, const Json&);
template FieldError ReadInteger(unsigned char&, const Json&);
template FieldError ReadInteger(short&, const Json&);
template FieldError ReadInteger(unsigned short&, const Json&);
template FieldError ReadInteger(int&, const Json&);
template FieldError ReadInteger(unsigned&, const Json&);
template FieldError ReadInteger(long&, const Json&);
template FieldError ReadInteger(unsigned long&, const Json&);
template FieldError ReadInteger(long long&, const Json&);
template FieldError ReadInteger(unsigned long long&, const Json&);
template FieldError ReadReal(float&, const Json&, const std::string&);
template FieldError ReadReal(double&, const Json&, const std::string&);
template FieldError ReadReal(long double&, const Json&, const std::string&);

} // namespace detail

// Only true and false are accepted; 0 and 1 are numbers and give an error.
FieldError FieldTraits<bool>::Read(bool& out, const Json& value, LoadContext&) {
    if (!value.is_boolean()) return detail::Expected("true or false", value);
    out = value.get<bool>();
    return std::nullopt;
}

void FieldTraits<bool>::Write(bool value, Json& out) { out = value; }

FieldError FieldTraits<std::string>::Read(std::string& out, const Json& value, LoadContext&) {
    if (!value.is_string()) return detail::Expected("a string", value);
    out = value.get<std::string>();
    return std::nullopt;
}

FieldError FieldTraits<Vector2>::Read(Vector2& out, const Json& value, LoadContext&) {
    float v[2] = {0, 0};
    if (auto error = detail::ReadFloats(value, v, 2)) return error;
    out = {v[0], v[1]};
    return std::nullopt;
}

void FieldTraits<Vector2>::Write(const Vector2& v, Json& out) { out = Json::array({v.x, v.y}); }

FieldError FieldTraits<Vector3>::Read(Vector3& out, const Json& value, LoadContext&) {
    float v[3] = {0, 0, 0};
    if (auto error = detail::ReadFloats(value, v, 3)) return error;
    out = {v[0], v[1], v[2]};
    return std::nullopt;
}

void FieldTraits<Vector3>::Write(const Vector3& v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}

FieldError FieldTraits<Vector4>::Read(Vector4& out, const Json& value, LoadContext&) {
    float v[4] = {0, 0, 0, 0};
    if (auto error = detail::ReadFloats(value, v, 4)) return error;
    out = {v[0], v[1], v[2], v[3]};
    return std::nullopt;
}

void FieldTraits<Vector4>::Write(const Vector4& v, Json& out) {
    out = Json::array({v.x, v.y, v.z, v.w});
}

FieldError FieldTraits<Quaternion>::Read(Quaternion& out, const Json& value, LoadContext&) {
    // The fourth number starts at 1, but it is used only when the array supplies it: three numbers
    // take the Euler branch.
    float v[4] = {0, 0, 0, 1};
    if (auto error = detail::ReadFloats(value, v, 3)) return error;
    // The length of the array decides its meaning. A quaternion is normalised because typed or
    // rounded numbers rarely have unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    out = value.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2])
                            : Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return std::nullopt;
}

// All four numbers are written, so reading them back takes the quaternion branch and never the
// Euler one.
void FieldTraits<Quaternion>::Write(const Quaternion& q, Json& out) {
    out = Json::array({q.x, q.y, q.z, q.w});
}

FieldError FieldTraits<Color>::Read(Color& out, const Json& value, LoadContext&) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        // The length and digit checks must come before std::stoi, which throws on text without a
        // number and would quietly read "1g" as 1.
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Two hex digits from the given position become 0..1. For "#ff8000", channel(1) is
            // 255/255 = 1, channel(3) is 128/255 = about 0.502 and channel(5) is 0.
            auto channel = [&](size_t at) {
                return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.f;
            };
            out = Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
            return std::nullopt;
        }
        return detail::Expected("a colour", value);
    }
    // Alpha starts at 1, so a colour given as three numbers is opaque.
    float v[4] = {0, 0, 0, 1};
    if (auto error = detail::ReadFloats(value, v, 3)) return error;
    out = Color(v[0], v[1], v[2], v[3]);
    return std::nullopt;
}

void FieldTraits<Color>::Write(const Color& c, Json& out) {
    out = Json::array({c.r, c.g, c.b, c.a});
}

FieldError FieldTraits<Bounds>::Read(Bounds& out, const Json& value, LoadContext& ctx) {
    // Both keys must be known to exist before they are indexed below, since indexing a const JSON
    // object does not add a missing key. Other keys are ignored.
    if (!value.is_object() || !value.contains("center") || !value.contains("size"))
        return detail::Expected("{\"center\": [...], \"size\": [...]}", value);
    // Both vectors are read into locals first, so an error in either leaves out as it was.
    Vector3 center, size;
    if (auto error = FieldTraits<Vector3>::Read(center, value["center"], ctx)) return error;
    if (auto error = FieldTraits<Vector3>::Read(size, value["size"], ctx)) return error;
    out = Bounds(center, size);
    return std::nullopt;
}

// Writes the full size, the same quantity that Read passes to the Bounds constructor.
void FieldTraits<Bounds>::Write(const Bounds& b, Json& out) {
    out = Json::object();
    FieldTraits<Vector3>::Write(b.center, out["center"]);
    FieldTraits<Vector3>::Write(b.size(), out["size"]);
}

} // namespace platform

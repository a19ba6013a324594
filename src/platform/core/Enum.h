#pragma once

// Enumerations whose member names are known at run time: scene data, templates and saved
// files name members by these names. The member list is written once, in the declaration:
//
//   GW_ENUM(CarType, None = 0, Bulldozer = 1, Excavator)   // at namespace scope
//   GW_MEMBER_ENUM(Mode, Stick, TouchPad)                  // inside a class
//
// declares `enum class CarType : int { None = 0, Bulldozer = 1, Excavator }` and its table of
// names. Members are written as in any enum declaration (an optional `= value`, comments
// allowed); the list takes no trailing comma.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// The names and values of one enumeration's members, in declaration order.
struct EnumDescription {
    std::string_view name; ///< the enumeration's own name, without scope ("CarType")
    std::vector<std::pair<std::string_view, int>> members;
};

namespace detail {

/// Collects, while it lives, the values of the EnumMemberValue objects built on this thread.
class EnumValueCollector {
public:
    EnumValueCollector();
    ~EnumValueCollector();
    EnumValueCollector(const EnumValueCollector&) = delete;
    EnumValueCollector& operator=(const EnumValueCollector&) = delete;
    std::vector<int> values;

private:
    EnumValueCollector* outer_;
};

/// Stands in for one member of an enum's list: `Name = 3` and `Name` (one above the previous
/// member, 0 for the first) declare variables of this type, so the compiler works out every
/// value exactly as it does for the enum itself.
class EnumMemberValue {
public:
    EnumMemberValue();
    EnumMemberValue(int value); // NOLINT(google-explicit-constructor): `Name = 3` needs it
    EnumMemberValue(const EnumMemberValue& other) : EnumMemberValue(other.value_) {}
    EnumMemberValue& operator=(const EnumMemberValue&) = delete;
    operator int() const { return value_; }

private:
    int value_;
};

/// Pairs the names of a member list's text ("None = 0, Bulldozer") with the collected values.
EnumDescription DescribeEnum(std::string_view enumName, std::string_view memberList,
                             const std::vector<int>& values);

} // namespace detail

/// The description of enumeration E, found by argument-dependent lookup of the function that
/// GW_ENUM / GW_MEMBER_ENUM define beside it.
template <class E> const EnumDescription& EnumNames() { return GwDescribeEnum(E{}); }

template <class E> std::string EnumToString(E value) {
    for (const auto& [name, number] : EnumNames<E>().members)
        if (number == static_cast<int>(value)) return std::string(name);
    return std::to_string(static_cast<int>(value));
}

template <class E> std::optional<E> EnumFromString(std::string_view text) {
    for (const auto& [name, number] : EnumNames<E>().members)
        if (name == text) return static_cast<E>(number);
    return std::nullopt;
}

/// Whether the number is the value of one of E's members.
template <class E> bool IsEnumMember(int number) {
    for (const auto& [name, member] : EnumNames<E>().members)
        if (member == number) return true;
    return false;
}

} // namespace platform

#define GW_ENUM_DESCRIPTION_BODY(E, ...)                                                           \
    static const ::platform::EnumDescription description = [] {                                    \
        ::platform::detail::EnumValueCollector collector;                                          \
        { [[maybe_unused]] ::platform::detail::EnumMemberValue __VA_ARGS__; }                      \
        return ::platform::detail::DescribeEnum(#E, #__VA_ARGS__, collector.values);               \
    }();                                                                                           \
    return description;

/// At namespace scope: declares enum class E : int with these members, and its names.
#define GW_ENUM(E, ...)                                                                            \
    enum class E : int { __VA_ARGS__ };                                                            \
    inline const ::platform::EnumDescription& GwDescribeEnum(E) {                                  \
        GW_ENUM_DESCRIPTION_BODY(E, __VA_ARGS__)                                                   \
    }

/// In a class body: declares the member enum class E : int with these members, and its names.
#define GW_MEMBER_ENUM(E, ...)                                                                     \
    enum class E : int { __VA_ARGS__ };                                                            \
    friend const ::platform::EnumDescription& GwDescribeEnum(E) {                                  \
        GW_ENUM_DESCRIPTION_BODY(E, __VA_ARGS__)                                                   \
    }

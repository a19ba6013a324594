/*
 * Builds the name table of an enum from two sources: the text of its member list and the values
 * the compiler computes for the same list. While an EnumValueCollector lives, each EnumMemberValue
 * built on the thread appends its value to it; DescribeEnum then pairs these by position with the
 * names split from the text.
 */
#include "platform/core/Enum.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

namespace {

thread_local EnumValueCollector* currentCollector = nullptr;

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

/// The member list split at its top-level commas (a value may hold a parenthesised call).
std::vector<std::string_view> SplitMembers(std::string_view list) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        // One step past the end reads as a comma, so the last member is pushed by the same branch:
        // "None = 0, Bulldozer" gives "None = 0" and "Bulldozer".
        char c = i < list.size() ? list[i] : ',';
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(Trim(list.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

// Collectors nest: each remembers the one it displaces and its destructor puts that back, so they
// must end in reverse order of creation.
EnumValueCollector::EnumValueCollector() : outer_(currentCollector) { currentCollector = this; }

EnumValueCollector::~EnumValueCollector() { currentCollector = outer_; }

// Continues from the last collected value: after Bulldozer = 1, a plain Excavator becomes 2.
EnumMemberValue::EnumMemberValue()
    : EnumMemberValue(currentCollector && !currentCollector->values.empty()
                          ? currentCollector->values.back() + 1
                          : 0) {}

EnumMemberValue::EnumMemberValue(int value) : value_(value) {
    if (currentCollector) currentCollector->values.push_back(value);
}

// The names are views into enumName and memberList, not copies, so both texts must outlive the
// description.
EnumDescription DescribeEnum(std::string_view enumName, std::string_view memberList,
                             const std::vector<int>& values) {
    EnumDescription description{enumName, {}};
    std::vector<std::string_view> parts = SplitMembers(memberList);
    if (parts.size() != values.size()) {
        // Only a malformed list gets here (the compiler accepted it as an enum); stop at once
        // rather than name members wrongly in saved files.
        std::fprintf(stderr, "enum %.*s: %zu names but %zu values in \"%.*s\"\n",
                     static_cast<int>(enumName.size()), enumName.data(), parts.size(),
                     values.size(), static_cast<int>(memberList.size()), memberList.data());
        std::abort();
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        // Without an '=' the search gives npos and the whole part is the name.
        std::string_view name = Trim(parts[i].substr(0, parts[i].find('=')));
        description.members.emplace_back(name, values[i]);
    }
    return description;
}

} // namespace platform::detail

/*
 * Checks the tables of names and values that the enum macros build, then the conversions that read
 * them. Two enums at namespace scope and one nested in a struct supply the cases: implied,
 * negative, explicit, repeated and computed values.
 */
#include "platform/core/Enum.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace enum_test {

GW_ENUM(Plain, First, Second, Third)

GW_ENUM(Numbered,
        Low = -2, ///< below zero
        Next,     ///< one above the member before
        Gap = 10, AfterGap,
        Same = Gap,         ///< a second name for a value: the first name is written
        Shifted = (1 << 4), ///< an expression in parentheses
        Summed = AfterGap + 5)

struct Holder {
    // Leaves 1 and 2 unused between its members, so the membership test can ask about a number
    // inside the range that names nothing.
    GW_MEMBER_ENUM(Mode, Off, On = 3)
};

using Members = std::vector<std::pair<std::string_view, int>>;

} // namespace enum_test

using namespace enum_test;

TEST(Enum, MembersKeepTheirDeclaredNamesAndValues) {
    EXPECT_EQ(EnumNames<Plain>().members, (Members{{"First", 0}, {"Second", 1}, {"Third", 2}}));
    // A repeated value keeps its own entry, in declared order. Counting goes on from the last
    // explicit value: Gap = 10 makes AfterGap 11, and Summed is 11 + 5 = 16, the same as Shifted.
    EXPECT_EQ(EnumNames<Numbered>().members, (Members{{"Low", -2},
                                                      {"Next", -1},
                                                      {"Gap", 10},
                                                      {"AfterGap", 11},
                                                      {"Same", 10},
                                                      {"Shifted", 16},
                                                      {"Summed", 16}}));
    EXPECT_EQ(EnumNames<Holder::Mode>().members, (Members{{"Off", 0}, {"On", 3}}));
    EXPECT_EQ(EnumNames<Holder::Mode>().name, "Mode");
    EXPECT_EQ(static_cast<int>(Numbered::Summed), 16);
}

TEST(Enum, NamesAndValuesConvertBothWays) {
    EXPECT_EQ(EnumToString(Numbered::Next), "Next");
    EXPECT_EQ(EnumToString(Numbered::Same), "Gap");
    // No member has the value 7, so the text is the number itself.
    EXPECT_EQ(EnumToString(static_cast<Plain>(7)), "7");
    EXPECT_EQ(EnumFromString<Holder::Mode>("On"), Holder::Mode::On);
    // Matching is by exact case, and a failed lookup is an empty optional.
    EXPECT_EQ(EnumFromString<Holder::Mode>("on"), std::nullopt);
    EXPECT_TRUE(IsEnumMember<Holder::Mode>(3));
    EXPECT_FALSE(IsEnumMember<Holder::Mode>(1));
}

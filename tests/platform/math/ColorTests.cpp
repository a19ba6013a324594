/*
 * Checks a color's default components, its interpolation and its component-wise arithmetic, in
 * which alpha is treated like the other three channels.
 */
#include "MathPrinters.h"

#include "platform/math/Color.h"

#include <gtest/gtest.h>

using platform::Color;

TEST(Color, ConstructionAlphaDefaults) {
    EXPECT_TRUE(Color().Equals(Color(0, 0, 0, 0)));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1); // three components mean opaque
    EXPECT_EQ(Color::clear().a, 0);
    EXPECT_EQ(Color::black().a, 1);
}

TEST(Color, LerpAndArithmetic) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Alpha is mixed as well: halfway from 0 to 1 it is 0.5, like red.
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 0.5f), Color(0.5f, 0, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white()); // clamped
    EXPECT_EQ(Color(1, 0.5f, 0.2f, 1) * Color(0.5f, 0.5f, 0.5f, 0.5f),
              Color(0.5f, 0.25f, 0.1f, 0.5f));
    // Scaling by a number includes alpha, so opaque white becomes half transparent.
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(Color::gray() != Color::white());
}

#include "platform/render/Toast.h"

#include <gtest/gtest.h>

using platform::Toast;

// A toast stays fully visible, fades over its last moments, and is gone after its time; a new
// one replaces the old and starts its own time.
TEST(Toast, ShowsFadesAndGoes) {
    Toast toast;
    EXPECT_EQ(toast.Opacity(Toast::Clock::now()), 0.0f);
    toast.Show("Screenshot saved", 2.0f);
    const auto start = Toast::Clock::now();
    auto at = [&](float seconds) {
        return toast.Opacity(start + std::chrono::duration_cast<Toast::Clock::duration>(
                                         std::chrono::duration<float>(seconds)));
    };
    EXPECT_EQ(at(0.1f), 1.0f);
    EXPECT_EQ(at(1.5f), 1.0f);
    EXPECT_GT(at(1.8f), 0.0f);
    EXPECT_LT(at(1.8f), 1.0f);
    EXPECT_EQ(at(2.1f), 0.0f);

    toast.Show("Screenshot not saved", 1.0f);
    EXPECT_EQ(toast.text(), "Screenshot not saved");
    EXPECT_EQ(at(1.5f), 0.0f);
}

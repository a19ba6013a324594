#pragma once

// The shipped content, as the game reads it: the checks of this folder look at the real map
// and contract files, not at fixtures.
#include "platform/core/Resources.h"

#include <filesystem>

namespace world_tests {

inline void UseShippedContent() {
    auto content =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
    platform::Resources::SetContentRoot(content.string());
    platform::Resources::ClearCache();
}

} // namespace world_tests

#pragma once

// The content the game ships, as the game reads it: for checks that look at the real
// scenes, templates and configuration files rather than at fixtures.
#include "platform/core/Resources.h"

#include <filesystem>

namespace testing_support {

/// The repository's content folder.
inline std::filesystem::path ShippedContentRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

/// Reads resources from the shipped content from now on, with nothing cached from before.
inline void UseShippedContent() {
    platform::Resources::SetContentRoot(ShippedContentRoot().string());
    platform::Resources::ClearCache();
}

} // namespace testing_support

#pragma once

#include <charconv>
#include <string>

namespace platform {

/// A float as the game writes numbers into its messages: the shortest text that reads back
/// as the same float ("12.5", "0.1", "14.142136").
inline std::string FloatToString(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace platform

#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::json;

/// Deepest nesting of arrays and objects that a file the game reads may have. Real files
/// stay far below it; a deeper one is treated as broken, so that a hand-made or damaged file
/// cannot exhaust the stack of the code that walks the value.
constexpr int MAX_JSON_DEPTH = 256;

struct JsonParseOptions {
    int maxDepth = MAX_JSON_DEPTH;
    bool allowComments = false; ///< accept // and /* */ comments (authored content)
};

/// Parses the text of a JSON file. Returns a discarded value (is_discarded()) when the text is
/// not JSON or nests deeper than maxDepth; error, when given, then gets the reason ("not valid
/// JSON: ..." with the place in the text, or "nested deeper than ..."). Every JSON file the game
/// reads goes through here.
Json ParseJson(std::string_view text, std::string* error = nullptr,
               const JsonParseOptions& options = {});

} // namespace platform

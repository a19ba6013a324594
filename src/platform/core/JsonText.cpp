#include "platform/core/JsonText.h"

namespace platform {

namespace {

/// Thrown from the parser callback to stop at the first container that is too deep.
struct TooDeep {};

} // namespace

Json ParseJson(std::string_view text, std::string* error, const JsonParseOptions& options) {
    const int maxDepth = options.maxDepth;
    // The callback sees each container as it opens, with the number of containers around it,
    // so the parse stops before the deep part is ever built.
    auto limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return Json::parse(text, limitDepth, true, options.allowComments);
    } catch (const TooDeep&) {
        if (error)
            *error = "nested deeper than " + std::to_string(maxDepth) + " arrays and objects";
    } catch (const Json::exception& failure) {
        if (error) *error = std::string("not valid JSON: ") + failure.what();
    }
    return Json(Json::value_t::discarded);
}

} // namespace platform

/*
 * Turns the key and device tokens in on-screen text into what the player should read. Expansion
 * runs in two passes: the first keeps one side of each device token according to the last used
 * device, the second replaces key tokens by labels. Labels come from one installed function shared
 * by the whole process, with the key's own name as the fallback.
 */
#include "platform/input/KeyLabels.h"

#include "platform/input/Input.h"

#include <utility>

namespace platform {

namespace {

std::function<std::string(std::string_view)>& Source() {
    static std::function<std::string(std::string_view)> source;
    return source;
}

} // namespace

std::string KeyLabels::Label(std::string_view keyName) {
    if (Source()) {
        std::string label = Source()(keyName);
        if (!label.empty()) return label;
    }
    return std::string(keyName);
}

std::string KeyLabels::Expand(std::string_view text) {
    std::string result;
    ExpandInto(text, result);
    return result;
}

namespace {

// The part of "{input:keyboard|gamepad}" (starting at `start`) for the device in use, and
// where the token ends; npos when its closing brace is missing. Braces of {key:} tokens
// inside either part are skipped over.
std::string_view DevicePart(std::string_view text, size_t start, size_t* end) {
    size_t body = start + KeyLabels::DEVICE_TOKEN.size();
    size_t bar = std::string_view::npos;
    int depth = 0;
    for (size_t i = body; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') ++depth;
        // The depth drops only on a closing brace, and the test sees its value before the drop, so
        // the brace that closes an inner key token doesn't end the device token.
        if (c == '}' && depth-- == 0) {
            *end = i + 1;
            std::string_view whole = text.substr(body, i - body);
            if (bar == std::string_view::npos) return whole;
            bool pad = Input::lastDevice() == InputDevice::Gamepad;
            // For "{input:{key:E}|A}" body is 7 and bar is 14, so the keyboard part is the first 7
            // characters, "{key:E}", and the gamepad part is "A".
            return pad ? whole.substr(bar - body + 1) : whole.substr(0, bar - body);
        }
        if (c == '|' && depth == 0 && bar == std::string_view::npos) bar = i;
    }
    *end = std::string_view::npos;
    return {};
}

} // namespace

// Replaces every {key:} token of `text` by its label.
static void ExpandKeysInto(std::string_view text, std::string& result) {
    // Clearing comes before any reading, so `text` must not be a view into `result`.
    result.clear();
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find(KeyLabels::TOKEN, at);
        size_t close =
            start == text.npos ? text.npos : text.find('}', start + KeyLabels::TOKEN.size());
        // Also true when no token was found, so one branch copies the tail unchanged in both
        // cases.
        if (close == text.npos) {
            result.append(text.substr(at));
            break;
        }
        result.append(text.substr(at, start - at));
        size_t name = start + KeyLabels::TOKEN.size();
        result.append(KeyLabels::Label(text.substr(name, close - name)));
        at = close + 1;
    }
}

void KeyLabels::ExpandInto(std::string_view text, std::string& result) {
    if (text.find(DEVICE_TOKEN) == text.npos) {
        ExpandKeysInto(text, result);
        return;
    }
    // The device's parts first; their keys after.
    std::string chosen;
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find(DEVICE_TOKEN, at);
        size_t end = std::string_view::npos;
        std::string_view part =
            start == text.npos ? std::string_view() : DevicePart(text, start, &end);
        if (end == std::string_view::npos) {
            chosen.append(text.substr(at));
            break;
        }
        chosen.append(text.substr(at, start - at));
        chosen.append(part);
        at = end;
    }
    // Runs last so that key tokens inside the chosen parts are expanded too.
    ExpandKeysInto(chosen, result);
}

void KeyLabels::SetSource(std::function<std::string(std::string_view)> source) {
    Source() = std::move(source);
}

} // namespace platform

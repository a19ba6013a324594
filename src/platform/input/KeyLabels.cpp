#include "platform/input/KeyLabels.h"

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

void KeyLabels::ExpandInto(std::string_view text, std::string& result) {
    result.clear();
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t start = text.find(TOKEN, at);
        size_t close = start == text.npos ? text.npos : text.find('}', start + TOKEN.size());
        if (close == text.npos) {
            result.append(text.substr(at));
            break;
        }
        result.append(text.substr(at, start - at));
        result.append(Label(text.substr(start + TOKEN.size(), close - start - TOKEN.size())));
        at = close + 1;
    }
}

void KeyLabels::SetSource(std::function<std::string(std::string_view)> source) {
    Source() = std::move(source);
}

} // namespace platform

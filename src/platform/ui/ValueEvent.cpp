#include "platform/ui/ValueEvent.h"

#include <nlohmann/json.hpp>

namespace platform {

FieldError ReadValueEventCalls(EventList& out, const Json& value, LoadContext& ctx) {
    if (!value.is_array()) return FieldTraits<EventList>::Read(out, value, ctx);
    // The common reader wants an argument for every method that takes one; here the value
    // is that argument. Give such calls a stand-in of the right kind and drop it afterwards.
    Json calls = value;
    std::vector<size_t> dynamic;
    for (size_t i = 0; i < calls.size(); ++i) {
        Json& entry = calls[i];
        if (!entry.is_object() || entry.contains("argument") || !entry.contains("component") ||
            !entry.contains("method") || !entry["component"].is_string() ||
            !entry["method"].is_string())
            continue;
        const TypeInfo* type = TypeRegistry::Find(entry["component"].get<std::string>());
        const MethodInfo* method =
            type ? type->FindMethod(entry["method"].get<std::string>()) : nullptr;
        if (!method) continue;
        switch (method->argument) {
        case ArgumentKind::None:
            continue;
        case ArgumentKind::Bool:
            entry["argument"] = false;
            break;
        case ArgumentKind::Int:
            entry["argument"] = 0;
            break;
        case ArgumentKind::Float:
            entry["argument"] = 0.0;
            break;
        case ArgumentKind::String:
            entry["argument"] = "";
            break;
        }
        dynamic.push_back(i);
    }
    if (auto error = FieldTraits<EventList>::Read(out, calls, ctx)) return error;
    for (size_t i : dynamic)
        out.calls[i].argument = std::monostate{};
    return std::nullopt;
}

} // namespace platform

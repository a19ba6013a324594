/*
 * Loads, runs and saves the bound calls of scene data. ReadEventCalls turns JSON into EventCall
 * entries and checks each against the registered types, so that bad content is reported on
 * loading; Invoke later looks up the component and method again by name on the live target, since
 * the object may have gone or lost the component meanwhile. Write gives back the JSON form that
 * Read takes, and Remap redirects the targets.
 */
#include "platform/core/EventList.h"

#include "platform/core/FieldJson.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// An int and a float may stand in for each other, and a method without a parameter accepts any
// argument. An empty argument fits only such a method.
bool ArgumentFits(ArgumentKind kind, const Argument& argument) {
    switch (kind) {
    case ArgumentKind::None:
        return true;
    case ArgumentKind::Bool:
        return std::holds_alternative<bool>(argument);
    case ArgumentKind::Int:
    case ArgumentKind::Float:
        return std::holds_alternative<int>(argument) || std::holds_alternative<float>(argument);
    case ArgumentKind::String:
        return std::holds_alternative<std::string>(argument);
    }
    return false;
}

} // namespace

void RunBoundCall(const EventCall& call, const Argument& argument) {
    GameObject* target = call.target.get();
    if (!target) return; // the object is gone; the engine skips such calls
    Object* receiver = target;
    // "GameObject" is not a component, so the object itself receives the call; any other name is
    // looked up among its components.
    if (call.component != "GameObject") receiver = target->GetComponent(call.component);
    if (!receiver) {
        Log::Error("Bound call: " + target->name + " has no " + call.component + " for " +
                   call.method);
        return;
    }
    // Taken before the call, because the method may destroy its receiver and a report still has to
    // name it.
    const ObjectHandle handle = receiver->handle();
    // Starts as true so that a method that throws is not also logged as missing.
    bool found = true;
    try {
        found = receiver->GetType().CallMethod(*receiver, call.method, argument);
    } catch (...) {
        detail::ReportCallException("bound call " + call.method, handle);
    }
    if (!found) Log::Error("Bound call: " + call.component + " has no method " + call.method);
}

void RunBoundCalls(const std::vector<EventCall>& calls, const Argument& value) {
    std::vector<EventCall> snapshot = calls;
    // A call's own argument wins over the passed value: with a value of 5, a call storing 2
    // receives 2 and one storing nothing receives 5.
    for (const EventCall& call : snapshot)
        RunBoundCall(call,
                     std::holds_alternative<std::monostate>(call.argument) ? value : call.argument);
}

void EventList::Invoke() const {
    RunBoundCalls(calls);
    listeners_.Invoke();
}

FieldError FieldTraits<EventList>::Read(EventList& out, const Json& value, LoadContext& ctx) {
    return ReadEventCalls(out, value, ctx, false);
}

FieldError ReadEventCalls(EventList& out, const Json& value, LoadContext& ctx,
                          bool callsReceiveValue) {
    if (!value.is_array()) return detail::Expected("an array of calls", value);
    // Old calls are dropped before the entries are checked, so after an error the list holds
    // neither its former content nor a complete new one.
    out.calls.clear();
    out.calls.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        // Prefixes each error with the entry's index from zero, such as "[2]: " for the third
        // call.
        std::string at = "[" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return at + "a call is an object";
        EventCall& call = out.calls[i];
        // Unknown keys are errors, so a misspelt "argument" cannot quietly turn into a call
        // without one.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                it.key() != "argument")
                return at + "unknown key \"" + it.key() + "\"";
        if (!entry.contains("component") || !entry["component"].is_string() ||
            !entry.contains("method") || !entry["method"].is_string())
            return at + "a call needs \"component\" and \"method\"";
        call.component = entry["component"].get<std::string>();
        call.method = entry["method"].get<std::string>();
        // An explicit null counts as having the key: such a call is checked as one with no
        // argument, even in a value event.
        const bool receivesValue = callsReceiveValue && !entry.contains("argument");
        if (auto argument = entry.find("argument"); argument != entry.end()) {
            if (argument->is_boolean()) {
                call.argument = argument->get<bool>();
            } else if (argument->is_number_integer()) {
                // Integers are tested before numbers in general, which include them: 3 is stored
                // as an int, 3.0 as a float. One too large for an int is refused, not wrapped.
                int number = 0;
                if (auto error = detail::ReadInteger(number, *argument))
                    return at + "argument: " + *error;
                call.argument = number;
            } else if (argument->is_number()) {
                float number = 0;
                if (auto error = detail::ReadReal(number, *argument, "float"))
                    return at + "argument: " + *error;
                call.argument = number;
            } else if (argument->is_string()) {
                call.argument = argument->get<std::string>();
            } else if (!argument->is_null()) {
                return at + "an argument is a bool, number or string";
            }
        }
        // Check the method now: a misspelt name is a content error, not a silent no-op.
        const TypeInfo* type = call.component == "GameObject" ? &GameObject::StaticType()
                                                              : TypeRegistry::Find(call.component);
        if (!type) return at + "unknown component type \"" + call.component + "\"";
        const MethodInfo* method = type->FindMethod(call.method);
        if (!method) return at + call.component + " has no method \"" + call.method + "\"";
        // A call that receives the event's value skips this check, as the type of that value is
        // not known here.
        if (!receivesValue && !ArgumentFits(method->argument, call.argument))
            return at + "the argument does not fit " + call.component + "." + call.method;
        // A missing "target" is read as JSON null.
        if (auto error =
                FieldTraits<Ref<GameObject>>::Read(call.target, entry.value("target", Json()), ctx))
            return at + "target: " + *error;
    }
    return std::nullopt;
}

void FieldTraits<EventList>::Write(const EventList& list, Json& out) {
    Json result = Json::array();
    for (const EventCall& call : list.calls) {
        Json target;
        FieldTraits<Ref<GameObject>>::Write(call.target, target);
        Json entry = {{"target", target}, {"component", call.component}, {"method", call.method}};
        std::visit(
            [&](const auto& v) {
                // An empty argument leaves the key out, since on reading an absent key and a null
                // differ for value events.
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                    entry["argument"] = v;
            },
            call.argument);
        result.push_back(entry);
    }
    out = std::move(result);
}

// Only the targets refer to objects; the names and arguments stay as they are, and listeners added
// by code are not touched.
void FieldTraits<EventList>::Remap(EventList& list, const RemapTable& remap) {
    for (EventCall& call : list.calls)
        FieldTraits<Ref<GameObject>>::Remap(call.target, remap);
}

} // namespace platform

#pragma once

#include "platform/core/Event.h"
#include "platform/core/FieldTraits.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// One bound call of scene data: a method, registered by name, of a component of a target
/// object, with an optional argument. The component type "GameObject" names the object itself.
struct EventCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Argument argument;
};

/// Runs one bound call with this argument: a call whose object is gone is skipped, a missing
/// component or method is logged, and an exception the method throws ends that call only (it
/// is logged with the object's name).
void RunBoundCall(const EventCall& call, const Argument& argument);

/// Runs bound calls in order, each as RunBoundCall does. A call without an argument of its own
/// receives `value` (a value event's new value; none for a plain event list). The list is
/// copied first: a call may change the list it came from.
void RunBoundCalls(const std::vector<EventCall>& calls, const Argument& value = {});

/// An ordered list of bound calls from scene data plus listeners added by code. Invoke runs
/// the bound calls in order, then the listeners.
class EventList {
public:
    std::vector<EventCall> calls;

    void Invoke() const;
    int AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    template <class T, class M> int AddListener(T* object, M method) {
        return listeners_.Add(object, method);
    }
    void RemoveListener(int id) { listeners_.Remove(id); }
    template <class T, class M> void RemoveListener(T* object, M method) {
        listeners_.Remove(object, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t GetPersistentEventCount() const { return calls.size(); }

private:
    Event<> listeners_;
};

/// Reads bound calls from scene data. With callsReceiveValue (a value event), a call without an
/// "argument" of its own receives the event's value, so its method may take an argument of any
/// kind; otherwise the call's argument must fit the method.
FieldError ReadEventCalls(EventList& out, const Json& value, LoadContext& ctx,
                          bool callsReceiveValue);

/// Scene data: [ { "target": "#id", "component": "Type", "method": "Name", "argument": v } ]
template <> struct FieldTraits<EventList> {
    static std::string TypeName() { return "EventList"; }
    static FieldError Read(EventList& out, const Json& value, LoadContext& ctx);
    static void Write(const EventList& list, Json& out);
    static void Remap(EventList& list, const RemapTable& remap);
};

} // namespace platform

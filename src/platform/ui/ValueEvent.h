#pragma once

#include "platform/core/EventList.h"

#include <functional>

namespace platform {

/// A value-changed notification: bound calls from scene data (each receives the new value
/// unless the call gives its own argument) followed by listeners added by code.
///
/// Scene data as for EventList: [ { "target": "#id", "component": "ManipulatorControl",
/// "method": "OnChangeValue" } ].
template <class T> class ValueEvent {
public:
    EventList bound; ///< the scene-data calls (their listeners are not used)

    void Invoke(T value) const {
        RunBoundCalls(bound.calls, Argument(value));
        listeners_.Invoke(value);
    }
    int AddListener(std::function<void(T)> listener) { return listeners_.Add(std::move(listener)); }
    template <class O, class M> int AddListener(O* object, M method) {
        return listeners_.Add(object, method);
    }
    void RemoveListener(int id) { listeners_.Remove(id); }
    template <class O, class M> void RemoveListener(O* object, M method) {
        listeners_.Remove(object, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t GetPersistentEventCount() const { return bound.calls.size(); }

private:
    Event<T> listeners_;
};

template <class T> struct FieldTraits<ValueEvent<T>> {
    static std::string TypeName() { return "ValueEvent"; }
    static FieldError Read(ValueEvent<T>& out, const Json& value, LoadContext& ctx) {
        // A call without an argument receives the value, so its method may take one.
        return ReadEventCalls(out.bound, value, ctx, true);
    }
    static void Write(const ValueEvent<T>& event, Json& out) {
        FieldTraits<EventList>::Write(event.bound, out);
    }
    static void Remap(ValueEvent<T>& event, const RemapTable& remap) {
        FieldTraits<EventList>::Remap(event.bound, remap);
    }
};

} // namespace platform

#pragma once

#include "platform/core/GuardedCall.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// A multicast callback list. Adding the same handler twice adds two entries; removing a
/// handler removes its most recently added entry. Handlers added or removed while the event
/// is raised take effect for the next raise. A handler that throws ends its own call only: the
/// exception is logged (with the handler's object, for an engine object's method) and the
/// next handler runs.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler with no identity; keep the returned id to remove it.
    int Add(Handler handler) { return AddEntry(std::move(handler), {}, {}); }

    /// Adds a member function of an object; Remove(object, method) removes it again.
    template <class T, class M> int Add(T* object, M method) {
        ObjectHandle owner{};
        if constexpr (std::is_base_of_v<Object, T>)
            if (object) owner = object->handle();
        return AddEntry([object, method](Args... args) { (object->*method)(args...); },
                        KeyOf(object, method), owner);
    }

    bool Remove(int id) {
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) return false;
        entries_.erase(found);
        return true;
    }

    template <class T, class M> bool Remove(T* object, M method) {
        Key key = KeyOf(object, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    /// Removes every handler that belongs to this object.
    void RemoveAll(const void* object) {
        std::erase_if(entries_, [object](const Entry& e) { return e.key.object == object; });
    }

    void Clear() { entries_.clear(); }
    bool HasSubscribers() const { return !entries_.empty(); }
    size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        auto snapshot = entries_;
        for (const Entry& entry : snapshot) {
            try {
                entry.handler(args...);
            } catch (...) {
                detail::ReportCallException("an event handler", entry.owner);
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key {
        const void* object = nullptr;
        std::array<char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        int id;
        Handler handler;
        Key key;
        ObjectHandle owner; ///< the engine object whose method this is, if any
    };

    template <class T, class M> static Key KeyOf(T* object, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        Key key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }

    int AddEntry(Handler handler, Key key, ObjectHandle owner) {
        int id = nextId_++;
        entries_.push_back({id, std::move(handler), key, owner});
        return id;
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace platform

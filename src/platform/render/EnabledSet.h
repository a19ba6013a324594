#pragma once

#include <algorithm>
#include <vector>

namespace platform {

/// The enabled components of one kind, in the order they were enabled, kept by their
/// OnEnable / OnDisable (which always runs before a component is destroyed), so the renderer
/// finds what to draw without walking the scene or allocating.
template <class T> class EnabledSet {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* item) {
        auto& list = items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) {
        auto& list = items();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

} // namespace platform

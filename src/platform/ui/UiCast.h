#pragma once

// Type tests through the reflected type chain: the layout pass runs every frame over every
// UI component, and a reflected type test is a short pointer walk where dynamic_cast
// compares type names.

#include "platform/core/GameObject.h"

namespace platform::ui_detail {

template <class T> T* As(Component* component) {
    if (!component) return nullptr;
    const TypeInfo& wanted = T::StaticType();
    for (const TypeInfo* type = &component->GetType(); type; type = type->base)
        if (type == &wanted) return static_cast<T*>(component);
    return nullptr;
}

template <class T> T* Find(const GameObject& object) {
    for (const auto& component : object.components())
        if (T* match = As<T>(component.get())) return match;
    return nullptr;
}

} // namespace platform::ui_detail

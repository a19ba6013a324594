#pragma once

#include "gui/GUIController.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <string_view>

namespace Construction::controls_detail {

/// True when scene data already binds this call (so code must not subscribe it again).
inline bool IsBound(const platform::EventList& list, const platform::GameObject* owner,
                    std::string_view component, std::string_view method) {
    return std::any_of(list.calls.begin(), list.calls.end(), [&](const platform::EventCall& c) {
        return c.target.get() == owner && c.component == component && c.method == method;
    });
}

/// The scene's screen manager if there is one; never creates one (without it nobody listens).
inline GUIController* FindGui() { return GUIController::Find(); }

} // namespace Construction::controls_detail

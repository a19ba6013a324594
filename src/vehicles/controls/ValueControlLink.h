#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace Construction {

/// What the on-screen levers and switches share: each sits on an object with a scrollbar-type
/// control, starts it at its rest value, hears its value changes and the lifting of the
/// finger, returns it to rest when the finger is lifted and publishes what it means as a GUI
/// event.
///
/// The control's notifications reach the owner's `OnChangeValue` and `OnPointerUp` by
/// themselves; a panel may also bind them in scene data, and is then not subscribed a second
/// time.
class ValueControlLink {
public:
    /// Finds the control on `owner`'s object and sets it to `restValue` without telling
    /// anyone, then subscribes `onValue` and `onPointerUp` unless scene data already binds
    /// `component`'s OnChangeValue and OnPointerUp. Without a control it logs an error naming
    /// `component` and links nothing.
    void Attach(platform::Behaviour& owner, std::string_view component, float restValue,
                std::function<void(float)> onValue, std::function<void()> onPointerUp);
    /// Removes the subscriptions Attach made, if the control still exists.
    void Detach();
    /// Returns the control to `restValue`; listeners hear of it only if the value changes.
    void Rest(float restValue);

    /// Raises `value` under `eventTag` on the scene's screen manager, if there is one.
    static void Raise(const std::string& eventTag, float value);

private:
    platform::Ref<platform::ValueControl> control_;
    int valueListener_ = 0;
    int pointerUpListener_ = 0;
};

} // namespace Construction

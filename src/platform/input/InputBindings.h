#pragma once

#include "platform/core/Enum.h"
#include "platform/math/Vector2.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Which on-screen stick a keyboard or gamepad stick moves.
GW_ENUM(JoystickSlot, None, Left, Right)

/// The keyboard and gamepad bindings of the on-screen controls, read from
/// "input-bindings.json" in the data folder (written with the defaults when absent):
///
///   { "sticks": { "left":  { "up": "W", "down": "S", "left": "A", "right": "D",
///                            "padX": "leftx", "padY": "lefty" },
///                 "right": { ... } },
///     "levers":   [ { "up": "R", "down": "F", "padUp": "dpup", "padDown": "dpdown",
///                     "padAxis": "" }, ... ],
///     "switches": [ { "key": "Space", "pad": "a" }, ... ] }
///
/// Every entry is optional; an empty string binds nothing. Levers and switches are numbered
/// by their position in the lists; a UI lever or switch names its index.
class InputBindings {
public:
    struct Stick {
        std::string up, down, left, right, padX, padY;
    };
    struct Lever {
        std::string up, down, padUp, padDown, padAxis;
    };
    struct Switch {
        std::string key, pad;
    };

    Stick sticks[2];
    std::vector<Lever> levers;
    std::vector<Switch> switches;

    static InputBindings Defaults();
    /// The bindings in use, loaded from the data folder on first use.
    static const InputBindings& Current();
    /// Reads the file again (or writes the defaults when there is none). A broken file is
    /// left as it is and the defaults are used, with one error line.
    static void Reload();
    /// Uses these bindings from now on (tests).
    static void Set(const InputBindings& bindings);

    /// Parses bindings; on failure returns nullopt and the reason.
    static std::optional<InputBindings> Parse(const std::string& text, std::string* error);
    std::string ToJson() const;

    // Evaluation against the current Input state ------------------------------------------
    /// The stick's direction (each component -1..1) when a bound key or axis is active.
    std::optional<Vector2> StickInput(JoystickSlot slot) const;
    /// -1..1 (up positive) when a bound key, button or axis is active.
    std::optional<float> LeverInput(int index) const;
    /// True while a bound key or button is held.
    bool SwitchInput(int index) const;
};

} // namespace platform

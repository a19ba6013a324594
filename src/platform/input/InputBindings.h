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
/// by their position in the lists; a UI lever or switch names its index. A stick may also
/// give "deadZone" (0..0.9 of its travel that counts as rest), "invertX" and "invertY"; a
/// lever "deadZone" and "invert".
///
/// Rebinding goes through slots: one slot is one name of one action ("levers[1].padUp").
/// Assign keeps every name on one action of its kind (keys, gamepad buttons, gamepad axes):
/// a name already used elsewhere swaps places with what the slot held.
class InputBindings {
public:
    static constexpr float DefaultDeadZone = 0.2f;
    static constexpr float MaxDeadZone = 0.9f;

    struct Stick {
        std::string up, down, left, right, padX, padY;
        float deadZone = DefaultDeadZone;
        bool invertX = false, invertY = false;
    };
    struct Lever {
        std::string up, down, padUp, padDown, padAxis;
        float deadZone = DefaultDeadZone;
        bool invert = false;
    };
    struct Switch {
        std::string key, pad;
    };

    /// What a slot holds: a key, a gamepad button or a gamepad axis.
    enum class SlotKind { Key, PadButton, PadAxis };
    /// One bindable name of one action.
    struct Slot {
        std::string id; ///< "sticks.left.up", "levers[0].padAxis", "switches[2].key"
        SlotKind kind = SlotKind::Key;
        bool operator==(const Slot& other) const { return id == other.id; }
    };

    Stick sticks[2];
    std::vector<Lever> levers;
    std::vector<Switch> switches;

    /// Every slot, in the order the settings list them: the sticks, the levers, the switches.
    std::vector<Slot> Slots() const;
    /// The name a slot holds; null for an id that names no slot.
    std::string* Find(const std::string& id);
    const std::string* Find(const std::string& id) const;
    /// The other slots of the same kind that hold `name` (a conflict when not empty).
    std::vector<Slot> Holders(const std::string& name, SlotKind kind,
                              const std::string& exceptId = "") const;
    /// Binds `name` to the slot (an empty name unbinds it). A slot of the same kind that held
    /// the name takes the slot's previous name instead, so nothing is bound twice and nothing
    /// is lost; the slots changed that way are returned. False for an unknown slot.
    bool Assign(const std::string& id, const std::string& name,
                std::vector<Slot>* swapped = nullptr);

    /// Writes the bindings in use to the data folder's file, atomically; false (with the
    /// reason) when it cannot be written.
    static bool SaveCurrent(std::string* error = nullptr);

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

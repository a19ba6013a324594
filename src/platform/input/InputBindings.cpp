/*
 * Maps key and gamepad names to stick, lever and switch values, and keeps that map in a JSON file.
 * One set is current for the whole process: Reload fills it from the file or the defaults, Set
 * replaces it in memory, and SaveCurrent writes it out. Slots gives each name field a text id that
 * Find turns back into the field, and Holders and Assign work through these ids when a control is
 * rebound. StickInput, LeverInput and SwitchInput read the state that Input has committed, so they
 * belong after its BeginFrame.
 */
#include "platform/input/InputBindings.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

namespace {

// Dead zones as the player set them (0.2, not the float's 0.20000000298...).
double Rounded(float value) { return std::round(static_cast<double>(value) * 1000) / 1000; }

constexpr const char* kFileName = "input-bindings.json";

// Empty means nothing is loaded yet, which makes Current read the file on first use. A Set before
// that fills it too, and the file is then not read until Reload is called.
std::optional<InputBindings>& Loaded() {
    static std::optional<InputBindings> bindings;
    return bindings;
}

// Copies the listed string entries of an object to their targets. A listed key that is absent
// leaves its target untouched, while an unlisted key is an error, so a misspelt name gets
// reported. After a failure some targets may already be written; Parse then drops its whole
// result.
bool ReadStrings(const nlohmann::json& object, const char* where,
                 std::initializer_list<std::pair<const char*, std::string*>> keys,
                 std::string* error) {
    if (!object.is_object()) {
        *error = std::string(where) + " must be an object";
        return false;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const auto& [key, out] : keys) {
            if (it.key() != key) continue;
            known = true;
            if (!it.value().is_string()) {
                *error = std::string(where) + "." + key + " must be a string";
                return false;
            }
            *out = it.value().get<std::string>();
        }
        if (!known) {
            *error = std::string(where) + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// Gamepad axes inside the binding's dead zone count as resting: worn sticks never centre
// exactly.
float Axis(const std::string& name, float deadZone) {
    // An empty name means that no axis is bound.
    if (name.empty()) return 0;
    float value = Input::GetGamepadAxis(name);
    // Values outside the dead zone pass through unscaled: with a dead zone of 0.25, 0.2 gives 0
    // and 0.3 stays 0.3. The clamp covers bindings built in code, which do not go through
    // ReadNumber's range check.
    return std::fabs(value) < std::clamp(deadZone, 0.0f, InputBindings::MaxDeadZone) ? 0.0f : value;
}

// A number or a switch of the file: a wrong type is an error like a wrong string.
bool ReadNumber(const nlohmann::json& value, const std::string& where, float* out,
                std::string* error) {
    if (!value.is_number()) {
        *error = where + " must be a number";
        return false;
    }
    float number = value.get<float>();
    // Zero is allowed and turns the dead zone off, since no absolute value lies below it.
    if (!std::isfinite(number) || number < 0 || number > InputBindings::MaxDeadZone) {
        *error = where + " must be between 0 and 0.9";
        return false;
    }
    *out = number;
    return true;
}

bool ReadSwitch(const nlohmann::json& value, const std::string& where, bool* out,
                std::string* error) {
    if (!value.is_boolean()) {
        *error = where + " must be true or false";
        return false;
    }
    *out = value.get<bool>();
    return true;
}

// Splits the dead zone and inversion entries off an object, so that only names are left for
// ReadStrings.
bool ReadTuning(nlohmann::json& object, const std::string& where, float* deadZone,
                std::initializer_list<std::pair<const char*, bool*>> switches, std::string* error) {
    if (!object.is_object()) return true; // ReadStrings reports it
    if (auto found = object.find("deadZone"); found != object.end()) {
        if (!ReadNumber(*found, where + ".deadZone", deadZone, error)) return false;
        object.erase(found);
    }
    for (const auto& [key, out] : switches) {
        if (auto found = object.find(key); found != object.end()) {
            if (!ReadSwitch(*found, where + "." + key, out, error)) return false;
            object.erase(found);
        }
    }
    return true;
}

// An unbound name reads as not pressed.
bool Key(const std::string& name) { return !name.empty() && Input::GetKey(name); }
bool Button(const std::string& name) { return !name.empty() && Input::GetGamepadButton(name); }

} // namespace

// The brace lists follow the field order of the structs: up, down, left, right, padX, padY for a
// stick, and up, down, padUp, padDown, padAxis for a lever. Reordering those fields would silently
// move the defaults. Dead zones and inversions are not listed and keep the structs' own values.
InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.sticks[0] = {"W", "S", "A", "D", "leftx", "lefty"};
    b.sticks[1] = {"Up", "Down", "Left", "Right", "rightx", "righty"};
    // An empty string leaves that input unbound. The fourth lever is on a trigger, whose 0..1
    // range covers one direction; the other is on its key alone.
    b.levers = {{"R", "F", "dpup", "dpdown", ""},
                {"T", "G", "dpright", "dpleft", ""},
                {"Y", "H", "rightshoulder", "leftshoulder", ""},
                {"U", "J", "", "", "righttrigger"}};
    b.switches = {{"Space", "a"}, {"E", "b"}, {"Q", "x"}, {"Z", "y"}};
    return b;
}

std::optional<InputBindings> InputBindings::Parse(const std::string& text, std::string* error) {
    std::string ignored;
    // Lets the code below write the message without a null test at each place.
    if (!error) error = &ignored;
    std::string reason;
    nlohmann::json root = ParseJson(text, &reason);
    if (root.is_discarded()) {
        *error = reason;
        return std::nullopt;
    }
    if (!root.is_object()) {
        *error = "the bindings must be a JSON object";
        return std::nullopt;
    }
    // Starts from a plain object and not from Defaults(), so names that the file leaves out are
    // not filled in with the default keys.
    InputBindings b;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "sticks") {
            if (!value.is_object()) {
                *error = "sticks must be an object";
                return std::nullopt;
            }
            for (auto stick = value.begin(); stick != value.end(); ++stick) {
                int slot = stick.key() == "left" ? 0 : stick.key() == "right" ? 1 : -1;
                if (slot < 0) {
                    *error = "sticks: unknown stick \"" + stick.key() + "\" (left or right)";
                    return std::nullopt;
                }
                Stick& s = b.sticks[slot];
                std::string where = "sticks." + stick.key();
                // Works on a copy because ReadTuning erases the entries it reads. It has to run
                // before ReadStrings, which would reject deadZone and the inversions as unknown
                // keys.
                nlohmann::json names = stick.value();
                if (!ReadTuning(names, where, &s.deadZone,
                                {{"invertX", &s.invertX}, {"invertY", &s.invertY}}, error))
                    return std::nullopt;
                if (!ReadStrings(names, where.c_str(),
                                 {{"up", &s.up},
                                  {"down", &s.down},
                                  {"left", &s.left},
                                  {"right", &s.right},
                                  {"padX", &s.padX},
                                  {"padY", &s.padY}},
                                 error))
                    return std::nullopt;
            }
        } else if (key == "levers" || key == "switches") {
            if (!value.is_array()) {
                *error = key + " must be an array";
                return std::nullopt;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                std::string where = key + "[" + std::to_string(i) + "]";
                if (key == "levers") {
                    // The position in the array becomes the index that LeverInput takes. The
                    // reference holds until the next emplace_back, which comes in the next round
                    // of the loop.
                    Lever& l = b.levers.emplace_back();
                    nlohmann::json names = value[i];
                    if (!ReadTuning(names, where, &l.deadZone, {{"invert", &l.invert}}, error))
                        return std::nullopt;
                    if (!ReadStrings(names, where.c_str(),
                                     {{"up", &l.up},
                                      {"down", &l.down},
                                      {"padUp", &l.padUp},
                                      {"padDown", &l.padDown},
                                      {"padAxis", &l.padAxis}},
                                     error))
                        return std::nullopt;
                } else {
                    Switch& s = b.switches.emplace_back();
                    // Switches have no tuning entries, so the value is passed as it is, and a
                    // deadZone here counts as an unknown key.
                    if (!ReadStrings(value[i], where.c_str(), {{"key", &s.key}, {"pad", &s.pad}},
                                     error))
                        return std::nullopt;
                }
            }
        } else if (key != "version") {
            *error = "unknown key \"" + key + "\"";
            return std::nullopt;
        }
    }
    return b;
}

std::string InputBindings::ToJson() const {
    // The ordered type keeps the entries in the order written here instead of sorting them by
    // name. Parse refuses unknown keys, so a field added here needs its counterpart there, or the
    // saved file is rejected at the next load.
    nlohmann::ordered_json root;
    root["version"] = 1;
    const char* names[2] = {"left", "right"};
    for (int i = 0; i < 2; ++i)
        root["sticks"][names[i]] = {{"up", sticks[i].up},
                                    {"down", sticks[i].down},
                                    {"left", sticks[i].left},
                                    {"right", sticks[i].right},
                                    {"padX", sticks[i].padX},
                                    {"padY", sticks[i].padY},
                                    {"deadZone", Rounded(sticks[i].deadZone)},
                                    {"invertX", sticks[i].invertX},
                                    {"invertY", sticks[i].invertY}};
    // Created before the loop, so an empty list is still saved as [].
    root["levers"] = nlohmann::ordered_json::array();
    for (const Lever& l : levers)
        root["levers"].push_back({{"up", l.up},
                                  {"down", l.down},
                                  {"padUp", l.padUp},
                                  {"padDown", l.padDown},
                                  {"padAxis", l.padAxis},
                                  {"deadZone", Rounded(l.deadZone)},
                                  {"invert", l.invert}});
    root["switches"] = nlohmann::ordered_json::array();
    for (const Switch& s : switches)
        root["switches"].push_back({{"key", s.key}, {"pad", s.pad}});
    // Indents by two spaces. The library's dump throws on text that is not valid UTF-8, so names
    // must be valid UTF-8.
    return root.dump(2) + "\n";
}

const InputBindings& InputBindings::Current() {
    // Reload fills the set on each of its paths, so the dereference below has a value. Callers get
    // a reference to the shared set: a later Set or Reload changes what they see through it.
    if (!Loaded()) Reload();
    return *Loaded();
}

void InputBindings::Reload() {
    std::string path = Paths::DataFile(kFileName);
    // The defaults go in first, so each early return below leaves a complete set in use.
    Loaded() = Defaults();
    if (path.empty()) return;
    // A missing file is created from the defaults. When that fails, it is logged and the defaults
    // stay in use for this run.
    if (!FileSystem::Exists(path)) {
        std::string error;
        if (!FileSystem::WriteAtomic(path, Loaded()->ToJson(), false, &error))
            Log::Warning("Input bindings: cannot write the defaults to " + path + ": " + error);
        return;
    }
    auto text = FileSystem::ReadText(path);
    // Preset for a failed read; Parse replaces it when the text was read but is wrong.
    std::string error = "cannot read the file";
    std::optional<InputBindings> parsed = text ? Parse(*text, &error) : std::nullopt;
    if (!parsed) {
        // The player's file is kept as it is so that a typo can be fixed by hand.
        Log::Error("Input bindings: " + path + ": " + error + "; using the defaults");
        return;
    }
    Loaded() = std::move(*parsed);
}

void InputBindings::Set(const InputBindings& bindings) { Loaded() = bindings; }

bool InputBindings::SaveCurrent(std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::string path = Paths::DataFile(kFileName);
    if (path.empty()) {
        *error = "there is no data folder";
        return false;
    }
    // Current loads the file first when nothing is loaded yet, so this call then writes back what
    // it has just read.
    if (!FileSystem::WriteAtomic(path, Current().ToJson(), false, error)) {
        Log::Warning("Input bindings: cannot write " + path + ": " + *error);
        return false;
    }
    return true;
}

std::vector<InputBindings::Slot> InputBindings::Slots() const {
    // Ids look like "sticks.left.up", "levers[2].padAxis" or "switches[0].key". Find must
    // understand each form made here, because Assign dereferences its result for them. The
    // defaults give 2 x 6 + 4 x 5 + 4 x 2 = 40 slots.
    std::vector<Slot> slots;
    const char* stickNames[2] = {"left", "right"};
    for (const char* stick : stickNames) {
        std::string prefix = std::string("sticks.") + stick + ".";
        for (const char* field : {"up", "down", "left", "right"})
            slots.push_back({prefix + field, SlotKind::Key});
        slots.push_back({prefix + "padX", SlotKind::PadAxis});
        slots.push_back({prefix + "padY", SlotKind::PadAxis});
    }
    for (size_t i = 0; i < levers.size(); ++i) {
        std::string prefix = "levers[" + std::to_string(i) + "].";
        slots.push_back({prefix + "up", SlotKind::Key});
        slots.push_back({prefix + "down", SlotKind::Key});
        slots.push_back({prefix + "padUp", SlotKind::PadButton});
        slots.push_back({prefix + "padDown", SlotKind::PadButton});
        slots.push_back({prefix + "padAxis", SlotKind::PadAxis});
    }
    for (size_t i = 0; i < switches.size(); ++i) {
        std::string prefix = "switches[" + std::to_string(i) + "].";
        slots.push_back({prefix + "key", SlotKind::Key});
        slots.push_back({prefix + "pad", SlotKind::PadButton});
    }
    return slots;
}

const std::string* InputBindings::Find(const std::string& id) const {
    // The cast lets both versions share one search. The other Find looks fields up without writing
    // to them, and the result is const again here.
    return const_cast<InputBindings*>(this)->Find(id);
}

std::string* InputBindings::Find(const std::string& id) {
    auto field = [&id](size_t at) { return id.substr(at); };
    for (int i = 0; i < 2; ++i) {
        std::string prefix = i == 0 ? "sticks.left." : "sticks.right.";
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        if (id.rfind(prefix, 0) != 0) continue;
        Stick& s = sticks[i];
        std::string name = field(prefix.size());
        if (name == "up") return &s.up;
        if (name == "down") return &s.down;
        if (name == "left") return &s.left;
        if (name == "right") return &s.right;
        if (name == "padX") return &s.padX;
        if (name == "padY") return &s.padY;
        return nullptr;
    }
    // "levers[N].field" and "switches[N].field"
    size_t open = id.find('['), close = id.find("].");
    // The last test asks for at least one character between the brackets: "levers[].up" has open 6
    // and close 7 and is refused. It also keeps the unsigned length below from wrapping when the
    // closing bracket comes first.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return nullptr;
    // For "levers[2].padUp" open is 6 and close is 8, which gives the list "levers", the digits
    // "2" and, from position 10, the field "padUp".
    std::string list = id.substr(0, open), digits = id.substr(open + 1, close - open - 1);
    // With three decimal digits at most, stoul can neither throw nor overflow; the index is then
    // checked against the list's size.
    if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    size_t index = std::stoul(digits);
    std::string name = field(close + 2);
    if (list == "levers" && index < levers.size()) {
        Lever& l = levers[index];
        if (name == "up") return &l.up;
        if (name == "down") return &l.down;
        if (name == "padUp") return &l.padUp;
        if (name == "padDown") return &l.padDown;
        if (name == "padAxis") return &l.padAxis;
    }
    if (list == "switches" && index < switches.size()) {
        Switch& s = switches[index];
        if (name == "key") return &s.key;
        if (name == "pad") return &s.pad;
    }
    return nullptr;
}

namespace {
bool SameName(const std::string& a, const std::string& b) {
    // Ignores case as Input does, so "space" and "Space" are the same key. The size test must come
    // first, because this form of std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

std::vector<InputBindings::Slot> InputBindings::Holders(const std::string& name, SlotKind kind,
                                                        const std::string& exceptId) const {
    std::vector<Slot> holders;
    // Without this, each unbound slot of the kind would count as a holder of the empty name.
    if (name.empty()) return holders;
    for (const Slot& slot : Slots()) {
        // The kind keeps equal names of different devices apart: the key "A" does not clash with
        // the gamepad button "a".
        if (slot.kind != kind || slot.id == exceptId) continue;
        if (const std::string* held = Find(slot.id); held && SameName(*held, name))
            holders.push_back(slot);
    }
    return holders;
}

bool InputBindings::Assign(const std::string& id, const std::string& name,
                           std::vector<Slot>* swapped) {
    std::string* target = Find(id);
    // An unknown id changes nothing and leaves swapped untouched.
    if (!target) return false;
    SlotKind kind = SlotKind::Key;
    for (const Slot& slot : Slots())
        if (slot.id == id) kind = slot.kind;
    // Copied before the target is overwritten, because the holders receive it. With the defaults,
    // assigning "E" to switches[0].key finds it in switches[1].key, which gets "Space" in
    // exchange. If the target was unbound, the holders become unbound; an empty new name has no
    // holders and just clears the target.
    std::string previous = *target;
    std::vector<Slot> holders = Holders(name, kind, id);
    for (const Slot& holder : holders)
        *Find(holder.id) = previous;
    *target = name;
    if (swapped) *swapped = std::move(holders);
    return true;
}

std::optional<Vector2> InputBindings::StickInput(JoystickSlot slot) const {
    if (slot == JoystickSlot::None) return std::nullopt;
    const Stick& s = sticks[slot == JoystickSlot::Left ? 0 : 1];
    // Opposite keys cancel out, giving 0 on that axis.
    Vector2 value(static_cast<float>(Key(s.right)) - static_cast<float>(Key(s.left)),
                  static_cast<float>(Key(s.up)) - static_cast<float>(Key(s.down)));
    // Taken from the keys and not from the sum: left and right held together return a zero vector,
    // which the caller can tell from nullopt, meaning no input at all.
    bool active = Key(s.right) || Key(s.left) || Key(s.up) || Key(s.down);
    // The dead zone works on each axis alone: at 0.25, a stick at 0.1 across and 0.9 up gives 0
    // and 0.9.
    float x = Axis(s.padX, s.deadZone), y = Axis(s.padY, s.deadZone);
    // Inversion turns the gamepad axes alone; the keys keep their direction.
    if (s.invertX) x = -x;
    if (s.invertY) y = -y;
    if (x != 0 || y != 0) {
        active = true;
        // Keys and gamepad add up within the limits: 1 from a key and 0.5 from the stick give 1,
        // while 1 and -0.25 give 0.75.
        value.x = std::clamp(value.x + x, -1.0f, 1.0f);
        value.y = std::clamp(value.y + y, -1.0f, 1.0f);
    }
    if (!active) return std::nullopt;
    return value;
}

std::optional<float> InputBindings::LeverInput(int index) const {
    // The number of levers depends on the bindings, so an index past the end is normal and reads
    // as no input.
    if (index < 0 || index >= static_cast<int>(levers.size())) return std::nullopt;
    const Lever& l = levers[static_cast<size_t>(index)];
    // A key and a button for the same direction count once, not twice.
    bool up = Key(l.up) || Button(l.padUp);
    bool down = Key(l.down) || Button(l.padDown);
    float axis = Axis(l.padAxis, l.deadZone);
    if (l.invert) axis = -axis;
    // Up and down held together do not count as no input; they cancel to 0, plus whatever the axis
    // adds.
    if (!up && !down && axis == 0) return std::nullopt;
    return std::clamp(static_cast<float>(up) - static_cast<float>(down) + axis, -1.0f, 1.0f);
}

bool InputBindings::SwitchInput(int index) const {
    if (index < 0 || index >= static_cast<int>(switches.size())) return false;
    const Switch& s = switches[static_cast<size_t>(index)];
    // Stays true for as long as the key or button is held, so a caller that wants a single press
    // must compare it with the frame before.
    return Key(s.key) || Button(s.pad);
}

} // namespace platform

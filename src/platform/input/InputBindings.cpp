#include "platform/input/InputBindings.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr const char* kFileName = "input-bindings.json";
// Gamepad axes below this count as resting: worn sticks never centre exactly.
constexpr float kDeadZone = 0.2f;

std::optional<InputBindings>& Loaded() {
    static std::optional<InputBindings> bindings;
    return bindings;
}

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

float Axis(const std::string& name) {
    if (name.empty()) return 0;
    float value = Input::GetGamepadAxis(name);
    return std::fabs(value) < kDeadZone ? 0.0f : value;
}

bool Key(const std::string& name) { return !name.empty() && Input::GetKey(name); }
bool Button(const std::string& name) { return !name.empty() && Input::GetGamepadButton(name); }

} // namespace

InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.sticks[0] = {"W", "S", "A", "D", "leftx", "lefty"};
    b.sticks[1] = {"Up", "Down", "Left", "Right", "rightx", "righty"};
    b.levers = {{"R", "F", "dpup", "dpdown", ""},
                {"T", "G", "dpright", "dpleft", ""},
                {"Y", "H", "rightshoulder", "leftshoulder", ""},
                {"U", "J", "", "", "righttrigger"}};
    b.switches = {{"Space", "a"}, {"E", "b"}, {"Q", "x"}, {"Z", "y"}};
    return b;
}

std::optional<InputBindings> InputBindings::Parse(const std::string& text, std::string* error) {
    std::string ignored;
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
                if (!ReadStrings(stick.value(), where.c_str(),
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
                    Lever& l = b.levers.emplace_back();
                    if (!ReadStrings(value[i], where.c_str(),
                                     {{"up", &l.up},
                                      {"down", &l.down},
                                      {"padUp", &l.padUp},
                                      {"padDown", &l.padDown},
                                      {"padAxis", &l.padAxis}},
                                     error))
                        return std::nullopt;
                } else {
                    Switch& s = b.switches.emplace_back();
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
    nlohmann::ordered_json root;
    root["version"] = 1;
    const char* names[2] = {"left", "right"};
    for (int i = 0; i < 2; ++i)
        root["sticks"][names[i]] = {{"up", sticks[i].up},     {"down", sticks[i].down},
                                    {"left", sticks[i].left}, {"right", sticks[i].right},
                                    {"padX", sticks[i].padX}, {"padY", sticks[i].padY}};
    root["levers"] = nlohmann::ordered_json::array();
    for (const Lever& l : levers)
        root["levers"].push_back({{"up", l.up},
                                  {"down", l.down},
                                  {"padUp", l.padUp},
                                  {"padDown", l.padDown},
                                  {"padAxis", l.padAxis}});
    root["switches"] = nlohmann::ordered_json::array();
    for (const Switch& s : switches)
        root["switches"].push_back({{"key", s.key}, {"pad", s.pad}});
    return root.dump(2) + "\n";
}

const InputBindings& InputBindings::Current() {
    if (!Loaded()) Reload();
    return *Loaded();
}

void InputBindings::Reload() {
    std::string path = Paths::DataFile(kFileName);
    Loaded() = Defaults();
    if (path.empty()) return;
    if (!FileSystem::Exists(path)) {
        std::string error;
        if (!FileSystem::WriteAtomic(path, Loaded()->ToJson(), false, &error))
            Log::Warning("Input bindings: cannot write the defaults to " + path + ": " + error);
        return;
    }
    auto text = FileSystem::ReadText(path);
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

std::optional<Vector2> InputBindings::StickInput(JoystickSlot slot) const {
    if (slot == JoystickSlot::None) return std::nullopt;
    const Stick& s = sticks[slot == JoystickSlot::Left ? 0 : 1];
    Vector2 value(static_cast<float>(Key(s.right)) - static_cast<float>(Key(s.left)),
                  static_cast<float>(Key(s.up)) - static_cast<float>(Key(s.down)));
    bool active = Key(s.right) || Key(s.left) || Key(s.up) || Key(s.down);
    float x = Axis(s.padX), y = Axis(s.padY);
    if (x != 0 || y != 0) {
        active = true;
        value.x = std::clamp(value.x + x, -1.0f, 1.0f);
        value.y = std::clamp(value.y + y, -1.0f, 1.0f);
    }
    if (!active) return std::nullopt;
    return value;
}

std::optional<float> InputBindings::LeverInput(int index) const {
    if (index < 0 || index >= static_cast<int>(levers.size())) return std::nullopt;
    const Lever& l = levers[static_cast<size_t>(index)];
    bool up = Key(l.up) || Button(l.padUp);
    bool down = Key(l.down) || Button(l.padDown);
    float axis = Axis(l.padAxis);
    if (!up && !down && axis == 0) return std::nullopt;
    return std::clamp(static_cast<float>(up) - static_cast<float>(down) + axis, -1.0f, 1.0f);
}

bool InputBindings::SwitchInput(int index) const {
    if (index < 0 || index >= static_cast<int>(switches.size())) return false;
    const Switch& s = switches[static_cast<size_t>(index)];
    return Key(s.key) || Button(s.pad);
}

} // namespace platform

#include "platform/scenario/ScenarioRunner.h"

#include "platform/core/GameObject.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ValueControl.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

namespace platform {

namespace {

// The pointer a scenario presses with: clear of the mouse (0) and of real fingers.
constexpr int kScenarioPointer = 90;
constexpr float kDefaultClickTimeout = 5;
constexpr float kDefaultWaitTimeout = 10;
// Longest log pattern a step may give. The regular-expression library compiles and matches
// by recursion, so a pattern must stay short enough that no nesting in it can run out of
// stack; real patterns are a few words.
constexpr size_t kMaxPatternLength = 256;

std::map<std::string, ScenarioRunner::Condition>& Conditions() {
    static std::map<std::string, ScenarioRunner::Condition> conditions;
    return conditions;
}

enum class Kind {
    Wait,
    Click,
    Press,
    SetAxis,
    Lever,
    WaitLog,
    WaitUntil,
    ExpectLog,
    ExpectActive,
    Expect,
    Screenshot,
    MeasureFrames
};

struct KeySpec {
    const char* name;
    enum Type { String, Number, Bool, Object } type;
    bool required;
};

struct StepSpec {
    const char* name;
    Kind kind;
    std::vector<KeySpec> keys;
};

const std::vector<StepSpec>& Specs() {
    using K = KeySpec;
    static const std::vector<StepSpec> specs = {
        {"wait", Kind::Wait, {{"seconds", K::Number, true}}},
        {"click",
         Kind::Click,
         {{"path", K::String, false}, {"text", K::String, false}, {"timeout", K::Number, false}}},
        {"press",
         Kind::Press,
         {{"path", K::String, true}, {"seconds", K::Number, false}, {"timeout", K::Number, false}}},
        {"setAxis",
         Kind::SetAxis,
         {{"name", K::String, true},
          {"value", K::Number, true},
          {"seconds", K::Number, true},
          {"registry", K::String, false}}},
        {"lever",
         Kind::Lever,
         {{"path", K::String, true}, {"value", K::Number, true}, {"seconds", K::Number, true}}},
        {"waitLog", Kind::WaitLog, {{"pattern", K::String, true}, {"timeout", K::Number, false}}},
        {"waitScreen",
         Kind::WaitUntil,
         {{"screen", K::String, true}, {"timeout", K::Number, false}}},
        {"waitUntil",
         Kind::WaitUntil,
         {{"condition", K::String, true},
          {"args", K::Object, false},
          {"timeout", K::Number, false}}},
        {"expectLog", Kind::ExpectLog, {{"pattern", K::String, true}}},
        {"expectActive",
         Kind::ExpectActive,
         {{"path", K::String, true}, {"active", K::Bool, false}}},
        {"expectScreen", Kind::Expect, {{"screen", K::String, true}}},
        {"expectProfile", Kind::Expect, {{"args", K::Object, true}}},
        {"expect", Kind::Expect, {{"condition", K::String, true}, {"args", K::Object, false}}},
        {"screenshot", Kind::Screenshot, {{"path", K::String, true}}},
        {"measureFrames",
         Kind::MeasureFrames,
         {{"frames", K::Number, true}, {"passTimes", K::Bool, false}}},
    };
    return specs;
}

bool TypeFits(const Json& value, KeySpec::Type type) {
    switch (type) {
    case KeySpec::String:
        return value.is_string();
    case KeySpec::Number:
        return value.is_number();
    case KeySpec::Bool:
        return value.is_boolean();
    case KeySpec::Object:
        return value.is_object();
    }
    return false;
}

const char* TypeName(KeySpec::Type type) {
    switch (type) {
    case KeySpec::String:
        return "a string";
    case KeySpec::Number:
        return "a number";
    case KeySpec::Bool:
        return "true or false";
    case KeySpec::Object:
        return "an object";
    }
    return "";
}

std::optional<std::string> CheckObjectPath(const std::string& path) {
    if (path.empty()) return "the path is empty";
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
        return "bad path \"" + path + "\" (names joined by single '/')";
    return std::nullopt;
}

/// An object by path from a root, active or not.
GameObject* FindByPath(const std::string& path) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (const auto& object : world->objects()) {
        if (!object || object->IsDestroyPending() || object->transform()->parent()) continue;
        if (object->name != rootName) continue;
        if (slash == std::string::npos) return object.get();
        if (Transform* found = object->transform()->Find(path.substr(slash + 1)))
            return found->gameObject();
    }
    return nullptr;
}

/// Why a screenshot path cannot be used, or nullopt. Screenshots go into the screenshot folder
/// only: a scenario file must not be able to write, or make folders, anywhere else.
std::optional<std::string> CheckScreenshotPath(const std::string& path) {
    if (path.size() < 5 || path.substr(path.size() - 4) != ".png")
        return "a screenshot path ends in .png";
    std::filesystem::path relative(path);
    if (relative.has_root_path())
        return "a screenshot path is relative to the screenshot folder, not absolute";
    for (const auto& part : relative)
        if (part == "..") return "a screenshot path stays inside the screenshot folder (no \"..\")";
    return std::nullopt;
}

std::string Seconds(float seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

} // namespace

struct ScenarioRunner::Step {
    int number = 0; ///< 1-based
    std::string name;
    Kind kind = Kind::Wait;
    Json spec;
    std::string path, text, axis, pattern, condition;
    Json args = Json::object();
    float seconds = 0, timeout = 0, value = 0;
    bool active = true;
    bool virtualRegistry = false;
    std::regex regex;
    // Run-time state.
    bool started = false;
    float elapsed = 0;
    int phase = 0;
    Vector2 point;
    Ref<ValueControl> lever;
    std::string lastReason;
    int frames = 0; ///< frames a measuring step counts
    int framesCounted = 0;
    std::chrono::steady_clock::time_point measureStart;
    bool passTimes = false;                 ///< a measuring step also times the renderer's passes
    long long drawCalls = 0, triangles = 0; ///< summed over the measured frames
    double passMilliseconds[static_cast<int>(RenderPass::Count)] = {};
};

ScenarioRunner::ScenarioRunner() {
    logListener_ =
        Log::AddListener([this](const LogEntry& entry) { logLines_.push_back(entry.text); });
}

ScenarioRunner::~ScenarioRunner() {
    Log::RemoveListener(logListener_);
    // An axis held by a step that never finished is released.
    if (current_ < steps_.size() && steps_[current_]->kind == Kind::SetAxis &&
        steps_[current_]->started) {
        const Step& step = *steps_[current_];
        (step.virtualRegistry ? AxisRegistry::Virtual() : AxisRegistry::Joystick())
            .ClearOverride(step.axis);
    }
}

void ScenarioRunner::RegisterCondition(const std::string& name, Condition condition) {
    Conditions()[name] = std::move(condition);
}

bool ScenarioRunner::HasCondition(const std::string& name) { return Conditions().count(name) > 0; }

void ScenarioRunner::SetScreenshotHandler(std::function<bool(const std::string& path)> handler) {
    screenshot_ = std::move(handler);
}

void ScenarioRunner::SetScreenshotFolder(const std::string& folder) { screenshotFolder_ = folder; }

std::unique_ptr<ScenarioRunner> ScenarioRunner::Load(const std::string& file, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    auto text = FileSystem::ReadText(file);
    if (!text) {
        *error = "Scenario " + file + ": cannot read the file";
        return nullptr;
    }
    return Parse(*text, file, error);
}

std::unique_ptr<ScenarioRunner> ScenarioRunner::Parse(const std::string& text,
                                                      const std::string& name, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::string reason;
    Json root = ParseJson(text, &reason);
    if (root.is_discarded()) {
        *error = "Scenario " + name + ": " + reason;
        return nullptr;
    }
    if (root.is_object() && root.contains("steps")) root = root["steps"];
    if (!root.is_array()) {
        *error = "Scenario " + name + ": expected a list of steps";
        return nullptr;
    }
    std::unique_ptr<ScenarioRunner> runner(new ScenarioRunner());
    runner->name_ = name;
    for (size_t i = 0; i < root.size(); ++i) {
        const Json& entry = root[i];
        auto step = std::make_unique<Step>();
        step->number = static_cast<int>(i) + 1;
        auto refuse = [&](const std::string& why) {
            *error = "Scenario " + name + ": step " + std::to_string(step->number) +
                     (step->name.empty() ? "" : " (" + step->name + ")") + ": " + why;
            return nullptr;
        };
        if (!entry.is_object() || !entry.contains("step") || !entry["step"].is_string())
            return refuse("a step is an object with \"step\": \"name\"");
        step->name = entry["step"].get<std::string>();
        const StepSpec* spec = nullptr;
        for (const StepSpec& candidate : Specs())
            if (step->name == candidate.name) spec = &candidate;
        if (!spec) return refuse("unknown step");
        step->kind = spec->kind;
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() == "step") continue;
            const KeySpec* key = nullptr;
            for (const KeySpec& candidate : spec->keys)
                if (it.key() == candidate.name) key = &candidate;
            if (!key) return refuse("unknown key \"" + it.key() + "\"");
            if (!TypeFits(it.value(), key->type))
                return refuse("\"" + it.key() + "\" must be " + TypeName(key->type));
            if (key->type == KeySpec::Number && it.value().get<double>() < 0 && it.key() != "value")
                return refuse("\"" + it.key() + "\" must not be negative");
        }
        for (const KeySpec& key : spec->keys)
            if (key.required && !entry.contains(key.name))
                return refuse(std::string("needs \"") + key.name + "\"");
        step->path = entry.value("path", "");
        step->text = entry.value("text", "");
        step->seconds = entry.value("seconds", step->kind == Kind::Press ? 0.1f : 0.0f);
        step->value = entry.value("value", 0.0f);
        step->active = entry.value("active", true);
        step->frames = static_cast<int>(entry.value("frames", 0.0));
        step->passTimes = entry.value("passTimes", false);
        float defaultTimeout = step->kind == Kind::Click || step->kind == Kind::Press
                                   ? kDefaultClickTimeout
                                   : kDefaultWaitTimeout;
        step->timeout = entry.value("timeout", defaultTimeout);
        if (entry.contains("args")) step->args = entry["args"];

        switch (step->kind) {
        case Kind::Click:
            if (step->path.empty() == step->text.empty())
                return refuse("give either \"path\" or \"text\"");
            if (!step->path.empty())
                if (auto bad = CheckObjectPath(step->path)) return refuse(*bad);
            break;
        case Kind::Press:
        case Kind::Lever:
        case Kind::ExpectActive:
            if (auto bad = CheckObjectPath(step->path)) return refuse(*bad);
            break;
        case Kind::SetAxis: {
            step->axis = entry["name"].get<std::string>();
            if (step->axis.empty()) return refuse("the axis name is empty");
            std::string registry = entry.value("registry", "joystick");
            if (registry != "joystick" && registry != "virtual")
                return refuse("\"registry\" is \"joystick\" or \"virtual\"");
            step->virtualRegistry = registry == "virtual";
            if (step->value < -1 || step->value > 1)
                return refuse("an axis value is between -1 and 1");
            break;
        }
        case Kind::WaitLog:
        case Kind::ExpectLog:
            step->pattern = entry["pattern"].get<std::string>();
            if (step->pattern.size() > kMaxPatternLength)
                return refuse("a pattern is at most " + std::to_string(kMaxPatternLength) +
                              " characters");
            try {
                step->regex = std::regex(step->pattern);
            } catch (const std::regex_error& bad) {
                return refuse("bad pattern \"" + step->pattern + "\": " + bad.what());
            }
            break;
        case Kind::MeasureFrames:
            if (step->frames < 1) return refuse("\"frames\" must be at least 1");
            break;
        case Kind::WaitUntil:
        case Kind::Expect:
            if (entry.contains("screen")) {
                step->condition = "screen";
                step->args = {{"name", entry["screen"]}};
            } else if (step->name == "expectProfile") {
                step->condition = "profile";
            } else {
                step->condition = entry["condition"].get<std::string>();
            }
            if (!HasCondition(step->condition))
                return refuse("unknown condition \"" + step->condition +
                              "\" (not registered by the game)");
            break;
        case Kind::Screenshot:
            if (auto bad = CheckScreenshotPath(step->path)) return refuse(*bad);
            break;
        case Kind::Wait:
            break;
        }
        step->spec = entry;
        runner->steps_.push_back(std::move(step));
    }
    return runner;
}

void ScenarioRunner::Fail(const Step& step, const std::string& why) {
    status_ = Status::Failed;
    // The caller reports it (the executable logs it and exits 1).
    failure_ = "Scenario step " + std::to_string(step.number) + " (" + step.name + "): " + why;
}

std::optional<size_t> ScenarioRunner::FindLog(const std::regex& pattern) const {
    for (size_t i = logCursor_; i < logLines_.size(); ++i)
        if (std::regex_search(logLines_[i], pattern)) return i;
    return std::nullopt;
}

ScenarioRunner::Status ScenarioRunner::Tick() {
    if (status_ != Status::Running) return status_;
    World* world = World::CurrentOrNull();
    float deltaTime = world ? world->time.unscaledDeltaTime : 0;
    while (status_ == Status::Running && current_ < steps_.size()) {
        Step& step = *steps_[current_];
        if (!RunStep(step, deltaTime)) break;
        ++current_;
        deltaTime = 0; // the next step starts now, within this frame
    }
    if (status_ == Status::Running && current_ >= steps_.size()) {
        // A pass is reported here; a failure is reported by the caller with failure().
        status_ = Status::Passed;
        Log::Info("Scenario passed: " + std::to_string(steps_.size()) + " steps");
    }
    return status_;
}

// Runs one frame of a step; true when the step is done.
bool ScenarioRunner::RunStep(Step& step, float deltaTime) {
    if (!step.started) {
        step.started = true;
        step.elapsed = 0;
    } else {
        step.elapsed += deltaTime;
    }
    const bool timedOut = step.elapsed + 1e-5f >= step.timeout;
    UiContext& ui = UiContext::Get();
    World* world = World::CurrentOrNull();
    const bool uiRunning =
        world && ui.processedFrame() == world->time.frameCount && world->time.frameCount > 0;

    switch (step.kind) {
    case Kind::Wait:
        return step.elapsed + 1e-5f >= step.seconds;

    case Kind::Click:
    case Kind::Press: {
        if (step.phase == 0) {
            // Find the control and make sure a pointer at its centre reaches it.
            std::string reason;
            UIBehaviour* control = nullptr;
            if (!uiRunning) {
                reason = "the UI is not running on this world";
            } else if (step.kind == Kind::Click && !step.text.empty()) {
                reason = "no active button shows the text \"" + step.text + "\"";
                for (const auto& object : world->objects()) {
                    if (!object || !object->activeInHierarchy()) continue;
                    auto* button = object->GetComponent<Button>();
                    if (!button || !button->isActiveAndEnabled()) continue;
                    auto* label = object->GetComponentInChildren<Text>();
                    if (label && label->text == step.text) {
                        control = button;
                        break;
                    }
                }
            } else {
                GameObject* object = FindByPath(step.path);
                if (!object)
                    reason = "no object at " + step.path;
                else if (!object->activeInHierarchy())
                    reason = step.path + " is not active";
                else if (step.kind == Kind::Click && !(control = object->GetComponent<Button>()))
                    reason = step.path + " has no Button";
                else if (step.kind == Kind::Press &&
                         !(control = object->GetComponent<UIBehaviour>()))
                    reason = step.path + " is no UI control";
            }
            if (control) {
                auto* selectable = dynamic_cast<Selectable*>(control);
                RectTransform* rect = control->rectTransform();
                if (selectable && !selectable->interactable) {
                    reason = control->gameObject()->GetPath() + " is not interactable";
                    control = nullptr;
                } else if (!rect) {
                    reason = control->gameObject()->GetPath() + " has no RectTransform";
                    control = nullptr;
                } else {
                    step.point = rect->screenRect().center();
                    UIBehaviour* reached = ui.ControlAt(step.point);
                    if (reached != control) {
                        Graphic* top = ui.RaycastTop(step.point);
                        reason = control->gameObject()->GetPath() + " is covered by " +
                                 (top ? top->gameObject()->GetPath()
                                      : std::string("nothing that takes pointers"));
                        control = nullptr;
                    }
                }
            }
            if (!control) {
                if (timedOut) Fail(step, reason + " (waited " + Seconds(step.timeout) + ")");
                return false;
            }
            Input::InjectPointerDown(kScenarioPointer, step.point);
            step.phase = 1;
            step.elapsed = 0;
            return false;
        }
        if (step.phase == 1) {
            if (step.kind == Kind::Press && step.elapsed + 1e-5f < step.seconds) return false;
            Input::InjectPointerUp(kScenarioPointer, step.point);
            step.phase = 2;
            return false;
        }
        return true; // the frame after the release has processed it
    }

    case Kind::SetAxis: {
        AxisRegistry& registry =
            step.virtualRegistry ? AxisRegistry::Virtual() : AxisRegistry::Joystick();
        if (step.phase == 0) {
            registry.SetOverride(step.axis, step.value);
            step.phase = 1;
            step.elapsed = 0;
        }
        if (step.elapsed + 1e-5f < step.seconds) return false;
        registry.ClearOverride(step.axis);
        return true;
    }

    case Kind::Lever: {
        if (step.phase == 0) {
            GameObject* object = FindByPath(step.path);
            ValueControl* control = object ? object->GetComponent<ValueControl>() : nullptr;
            if (!object || !control) {
                Fail(step, object ? step.path + " is no slider or scrollbar"
                                  : "no object at " + step.path);
                return false;
            }
            if (!control->isActiveAndEnabled() || !control->interactable) {
                Fail(step, step.path + " is not active and interactable");
                return false;
            }
            // As a finger would: the value changes now, the release comes after the hold.
            control->SetValue(step.value);
            step.lever = control;
            step.phase = 1;
            step.elapsed = 0;
        }
        if (step.elapsed + 1e-5f < step.seconds) return false;
        if (ValueControl* control = step.lever.get()) control->NotifyPointerUp();
        return true;
    }

    case Kind::WaitLog:
    case Kind::ExpectLog: {
        if (auto found = FindLog(step.regex)) {
            logCursor_ = *found + 1;
            return true;
        }
        if (step.kind == Kind::ExpectLog || timedOut)
            Fail(step, "no log line matches \"" + step.pattern + "\"" +
                           (step.kind == Kind::WaitLog ? " within " + Seconds(step.timeout) : ""));
        return false;
    }

    case Kind::WaitUntil:
    case Kind::Expect: {
        auto found = Conditions().find(step.condition);
        std::optional<std::string> notMet = found == Conditions().end()
                                                ? std::optional<std::string>("unknown condition")
                                                : found->second(step.args);
        if (!notMet) return true;
        if (step.kind == Kind::Expect || timedOut)
            Fail(step,
                 *notMet + (step.kind == Kind::WaitUntil ? " (waited " + Seconds(step.timeout) + ")"
                                                         : ""));
        return false;
    }

    case Kind::ExpectActive: {
        GameObject* object = FindByPath(step.path);
        if (!object) {
            Fail(step, "no object at " + step.path);
            return false;
        }
        if (object->activeInHierarchy() != step.active) {
            Fail(step, step.path + (step.active ? " is not active" : " is active"));
            return false;
        }
        return true;
    }

    case Kind::MeasureFrames: {
        // Real time over the frames, not game time: runs with a fixed frame time go as fast
        // as they can, so frames per real second is the drawing speed.
        auto now = std::chrono::steady_clock::now();
        Renderer* renderer = Renderer::Current();
        if (step.framesCounted == 0) {
            step.measureStart = now;
            if (renderer && step.passTimes) renderer->SetPassTiming(true);
        } else if (renderer) {
            step.drawCalls += renderer->stats().drawCalls;
            step.triangles += renderer->stats().triangles;
            for (int pass = 0; pass < static_cast<int>(RenderPass::Count); ++pass)
                step.passMilliseconds[pass] += renderer->stats().passMilliseconds[pass];
        }
        if (step.framesCounted++ < step.frames) return false;
        if (renderer && step.passTimes) renderer->SetPassTiming(false);
        double seconds = std::chrono::duration<double>(now - step.measureStart).count();
        const int frames = step.frames; // at least 1: checked when the file is read
        char line[200];
        std::snprintf(line, sizeof(line),
                      "Frames measured: %d in %.2f s, %.1f fps, %lld draw calls and %lld "
                      "triangles a frame",
                      step.frames, seconds, seconds > 0 ? step.frames / seconds : 0.0,
                      step.drawCalls / frames, step.triangles / frames);
        Log::Info(line);
        if (step.passTimes) {
            std::string passes = "Pass times (ms a frame):";
            for (int pass = 0; pass < static_cast<int>(RenderPass::Count); ++pass) {
                std::snprintf(line, sizeof(line), " %s %.2f",
                              RenderStats::PassName(static_cast<RenderPass>(pass)),
                              step.passMilliseconds[pass] / frames);
                passes += line;
            }
            Log::Info(passes);
        }
        return true;
    }

    case Kind::Screenshot: {
        if (!screenshot_) {
            Log::Info("Scenario: no renderer, screenshot skipped: " + step.path);
            return true;
        }
        std::string file = (std::filesystem::path(screenshotFolder_) / step.path).string();
        if (!screenshot_(file)) {
            Fail(step, "could not write the screenshot " + file);
            return false;
        }
        return true;
    }
    }
    return true;
}

} // namespace platform

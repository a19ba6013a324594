// The kinds of scenario step: each one's keys, its load-time checks and what it does each
// frame while it runs.

#include "platform/scenario/internal/ScenarioSteps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/ValueControl.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace platform {

namespace {

using Step = ScenarioRunner::Step;
using StepRun = ScenarioRunner::StepRun;
using Reason = std::optional<std::string>;

// The pointer a scenario presses with: clear of the mouse (0) and of real fingers.
constexpr int kScenarioPointer = 90;
constexpr float kDefaultClickTimeout = 5;
constexpr float kDefaultWaitTimeout = 10;
// Longest log pattern a step may give. The regular-expression library compiles and matches
// by recursion, so a pattern must stay short enough that no nesting in it can run out of
// stack; real patterns are a few words.
constexpr size_t kMaxPatternLength = 256;

std::string Seconds(float seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

/// Whether a step's time has run out (a small margin for summed frame times).
bool Reached(float elapsed, float limit) { return elapsed + 1e-5f >= limit; }

Reason CheckObjectPath(const std::string& path) {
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
Reason CheckScreenshotPath(const std::string& path) {
    if (path.size() < 5 || path.substr(path.size() - 4) != ".png")
        return "a screenshot path ends in .png";
    std::filesystem::path relative(path);
    if (relative.has_root_path())
        return "a screenshot path is relative to the screenshot folder, not absolute";
    for (const auto& part : relative)
        if (part == "..") return "a screenshot path stays inside the screenshot folder (no \"..\")";
    return std::nullopt;
}

// Load-time checks ----------------------------------------------------------------------------

Reason ReadNothing(Step&, const Json&) { return std::nullopt; }

Reason ReadPath(Step& step, const Json&) { return CheckObjectPath(step.path); }

Reason ReadClick(Step& step, const Json&) {
    if (step.path.empty() == step.text.empty()) return "give either \"path\" or \"text\"";
    if (!step.path.empty()) return CheckObjectPath(step.path);
    return std::nullopt;
}

Reason ReadAxis(Step& step, const Json& entry) {
    step.axis = entry["name"].get<std::string>();
    if (step.axis.empty()) return "the axis name is empty";
    std::string registry = entry.value("registry", "joystick");
    if (registry != "joystick" && registry != "virtual")
        return "\"registry\" is \"joystick\" or \"virtual\"";
    step.virtualRegistry = registry == "virtual";
    if (step.value < -1 || step.value > 1) return "an axis value is between -1 and 1";
    return std::nullopt;
}

Reason ReadPattern(Step& step, const Json& entry) {
    step.pattern = entry["pattern"].get<std::string>();
    if (step.pattern.size() > kMaxPatternLength)
        return "a pattern is at most " + std::to_string(kMaxPatternLength) + " characters";
    try {
        step.regex = std::regex(step.pattern);
    } catch (const std::regex_error& bad) {
        return "bad pattern \"" + step.pattern + "\": " + bad.what();
    }
    return std::nullopt;
}

Reason ReadFrames(Step& step, const Json&) {
    if (step.frames < 1) return "\"frames\" must be at least 1";
    return std::nullopt;
}

Reason CheckCondition(const Step& step) {
    if (!ScenarioRunner::HasCondition(step.condition))
        return "unknown condition \"" + step.condition + "\" (not registered by the game)";
    return std::nullopt;
}

Reason ReadScreen(Step& step, const Json& entry) {
    step.condition = "screen";
    step.args = {{"name", entry["screen"]}};
    return CheckCondition(step);
}

Reason ReadProfile(Step& step, const Json&) {
    step.condition = "profile";
    return CheckCondition(step);
}

Reason ReadCondition(Step& step, const Json& entry) {
    step.condition = entry["condition"].get<std::string>();
    return CheckCondition(step);
}

Reason ReadScreenshot(Step& step, const Json&) { return CheckScreenshotPath(step.path); }

// Pointer steps -------------------------------------------------------------------------------

/// The active button that shows this text, or null.
UIBehaviour* ButtonWithText(World& world, const std::string& text) {
    for (const auto& object : world.objects()) {
        if (!object || !object->activeInHierarchy()) continue;
        auto* button = object->GetComponent<Button>();
        if (!button || !button->isActiveAndEnabled()) continue;
        auto* label = object->GetComponentInChildren<Text>();
        if (label && label->text == text) return button;
    }
    return nullptr;
}

/// The control a click or press step names; `reason` says why there is none.
UIBehaviour* NamedControl(const Step& step, const StepRun& run, bool click, std::string& reason) {
    if (!run.uiRunning) {
        reason = "the UI is not running on this world";
        return nullptr;
    }
    if (click && !step.text.empty()) {
        reason = "no active button shows the text \"" + step.text + "\"";
        return ButtonWithText(*run.world, step.text);
    }
    GameObject* object = FindByPath(step.path);
    UIBehaviour* control = nullptr;
    if (!object)
        reason = "no object at " + step.path;
    else if (!object->activeInHierarchy())
        reason = step.path + " is not active";
    else if (click && !(control = object->GetComponent<Button>()))
        reason = step.path + " has no Button";
    else if (!click && !(control = object->GetComponent<UIBehaviour>()))
        reason = step.path + " is no UI control";
    return control;
}

/// Whether a pointer at the control's centre reaches it; the point is kept in the step.
bool Reachable(UIBehaviour& control, Step& step, const StepRun& run, std::string& reason) {
    auto* selectable = dynamic_cast<Selectable*>(&control);
    RectTransform* rect = control.rectTransform();
    if (selectable && !selectable->interactable) {
        reason = control.gameObject()->GetPath() + " is not interactable";
        return false;
    }
    if (!rect) {
        reason = control.gameObject()->GetPath() + " has no RectTransform";
        return false;
    }
    step.point = rect->screenRect().center();
    if (run.ui.ControlAt(step.point) == &control) return true;
    Graphic* top = run.ui.RaycastTop(step.point);
    reason = control.gameObject()->GetPath() + " is covered by " +
             (top ? top->gameObject()->GetPath() : std::string("nothing that takes pointers"));
    return false;
}

// Finds the control and makes sure a pointer at its centre reaches it, then presses there; the
// release follows after the hold, and the step ends the frame after the release.
bool RunPointer(Step& step, const StepRun& run, bool click) {
    if (step.phase == 0) {
        std::string reason;
        UIBehaviour* control = NamedControl(step, run, click, reason);
        if (!control || !Reachable(*control, step, run, reason)) {
            if (run.timedOut) run.Fail(step, reason + " (waited " + Seconds(step.timeout) + ")");
            return false;
        }
        Input::InjectPointerDown(kScenarioPointer, step.point);
        step.phase = 1;
        step.elapsed = 0;
        return false;
    }
    if (step.phase == 1) {
        if (!click && !Reached(step.elapsed, step.seconds)) return false;
        Input::InjectPointerUp(kScenarioPointer, step.point);
        step.phase = 2;
        return false;
    }
    return true; // the frame after the release has processed it
}

bool RunClick(Step& step, const StepRun& run) { return RunPointer(step, run, true); }
// Turns the mouse wheel over the scroll view that holds the control, one step a frame towards
// it, until a pointer at the control's centre reaches it (as a player scrolls a long list to
// an item before tapping it). What covers the view (a dialog) stops the wheel as it would a
// player's, and the step times out saying so.
bool RunScrollTo(Step& step, const StepRun& run) {
    std::string reason;
    GameObject* object = FindByPath(step.path);
    UIBehaviour* control = object ? object->GetComponent<UIBehaviour>() : nullptr;
    ScrollRect* view = control ? control->GetComponentInParent<ScrollRect>() : nullptr;
    if (!run.uiRunning)
        reason = "the UI is not running on this world";
    else if (!object)
        reason = "no object at " + step.path;
    else if (!object->activeInHierarchy())
        reason = step.path + " is not active";
    else if (!control)
        reason = step.path + " is no UI control";
    else if (!view) {
        run.Fail(step, step.path + " is not inside a scroll view");
        return false;
    } else if (Reachable(*control, step, run, reason)) {
        return true;
    } else {
        const Vector2 centre = view->viewRect().center();
        const Vector2 target = control->rectTransform()->screenRect().center();
        Graphic* top = run.ui.RaycastTop(centre);
        if (top && !top->transform()->IsChildOf(view->transform()))
            reason =
                view->gameObject()->GetPath() + " is covered by " + top->gameObject()->GetPath();
        // Screen y grows upwards; the wheel turned towards the player (negative) shows what
        // lies below.
        Input::InjectMouseMove(centre);
        Input::InjectMouseWheel({0, target.y < centre.y ? -1.0f : 1.0f});
    }
    if (run.timedOut) run.Fail(step, reason + " (waited " + Seconds(step.timeout) + ")");
    return false;
}

bool RunPress(Step& step, const StepRun& run) { return RunPointer(step, run, false); }

// Held inputs ---------------------------------------------------------------------------------

AxisRegistry& RegistryOf(const Step& step) {
    return step.virtualRegistry ? AxisRegistry::Virtual() : AxisRegistry::Joystick();
}

bool RunWait(Step& step, const StepRun&) { return Reached(step.elapsed, step.seconds); }

bool RunSetAxis(Step& step, const StepRun&) {
    AxisRegistry& registry = RegistryOf(step);
    if (step.phase == 0) {
        registry.SetOverride(step.axis, step.value);
        step.phase = 1;
        step.elapsed = 0;
    }
    if (!Reached(step.elapsed, step.seconds)) return false;
    registry.ClearOverride(step.axis);
    return true;
}

// An axis held by a step that never finished is released.
void ReleaseAxis(const Step& step) {
    if (step.started) RegistryOf(step).ClearOverride(step.axis);
}

bool RunLever(Step& step, const StepRun& run) {
    if (step.phase == 0) {
        GameObject* object = FindByPath(step.path);
        ValueControl* control = object ? object->GetComponent<ValueControl>() : nullptr;
        if (!object || !control) {
            run.Fail(step, object ? step.path + " is no slider or scrollbar"
                                  : "no object at " + step.path);
            return false;
        }
        if (!control->isActiveAndEnabled() || !control->interactable) {
            run.Fail(step, step.path + " is not active and interactable");
            return false;
        }
        // As a finger would: the value changes now, the release comes after the hold.
        control->SetValue(step.value);
        step.lever = control;
        step.phase = 1;
        step.elapsed = 0;
    }
    if (!Reached(step.elapsed, step.seconds)) return false;
    if (ValueControl* control = step.lever.get()) control->NotifyPointerUp();
    return true;
}

// Checks --------------------------------------------------------------------------------------

bool RunLog(Step& step, const StepRun& run, bool waits) {
    if (run.TakeLog(step.regex)) return true;
    if (!waits || run.timedOut)
        run.Fail(step, "no log line matches \"" + step.pattern + "\"" +
                           (waits ? " within " + Seconds(step.timeout) : ""));
    return false;
}

bool RunWaitLog(Step& step, const StepRun& run) { return RunLog(step, run, true); }
bool RunExpectLog(Step& step, const StepRun& run) { return RunLog(step, run, false); }

bool RunCondition(Step& step, const StepRun& run, bool waits) {
    const ScenarioRunner::Condition* condition = FindCondition(step.condition);
    std::optional<std::string> notMet =
        condition ? (*condition)(step.args) : std::optional<std::string>("unknown condition");
    if (!notMet) return true;
    if (!waits || run.timedOut)
        run.Fail(step, *notMet + (waits ? " (waited " + Seconds(step.timeout) + ")" : ""));
    return false;
}

bool RunWaitUntil(Step& step, const StepRun& run) { return RunCondition(step, run, true); }
bool RunExpect(Step& step, const StepRun& run) { return RunCondition(step, run, false); }

bool RunExpectActive(Step& step, const StepRun& run) {
    GameObject* object = FindByPath(step.path);
    if (!object) {
        run.Fail(step, "no object at " + step.path);
        return false;
    }
    if (object->activeInHierarchy() != step.active) {
        run.Fail(step, step.path + (step.active ? " is not active" : " is active"));
        return false;
    }
    return true;
}

// Output --------------------------------------------------------------------------------------

void LogMeasurement(const Step& step, double seconds) {
    const int frames = step.frames; // at least 1: checked when the file is read
    char line[200];
    std::snprintf(line, sizeof(line),
                  "Frames measured: %d in %.2f s, %.1f fps, %lld draw calls and %lld "
                  "triangles a frame",
                  step.frames, seconds, seconds > 0 ? step.frames / seconds : 0.0,
                  step.drawCalls / frames, step.triangles / frames);
    Log::Info(line);
    if (!step.passTimes) return;
    std::string passes = "Pass times (ms a frame):";
    for (int pass = 0; pass < static_cast<int>(RenderPass::Count); ++pass) {
        std::snprintf(line, sizeof(line), " %s %.2f",
                      RenderStats::PassName(static_cast<RenderPass>(pass)),
                      step.passMilliseconds[pass] / frames);
        passes += line;
    }
    Log::Info(passes);
}

// Real time over the frames, not game time: runs with a fixed frame time go as fast as they
// can, so frames per real second is the drawing speed.
bool RunMeasureFrames(Step& step, const StepRun&) {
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
    LogMeasurement(step, std::chrono::duration<double>(now - step.measureStart).count());
    return true;
}

bool RunScreenshot(Step& step, const StepRun& run) {
    if (!run.screenshot()) {
        Log::Info("Scenario: no renderer, screenshot skipped: " + step.path);
        return true;
    }
    std::string file = (std::filesystem::path(run.screenshotFolder()) / step.path).string();
    if (!run.screenshot()(file)) {
        run.Fail(step, "could not write the screenshot " + file);
        return false;
    }
    return true;
}

} // namespace

const std::vector<StepSpec>& StepTable() {
    using K = KeySpec;
    constexpr float click = kDefaultClickTimeout, wait = kDefaultWaitTimeout;
    static const std::vector<StepSpec> table = {
        {"wait", {{"seconds", K::Number, true}}, ReadNothing, RunWait, wait},
        {"click",
         {{"path", K::String, false}, {"text", K::String, false}, {"timeout", K::Number, false}},
         ReadClick,
         RunClick,
         click},
        {"press",
         {{"path", K::String, true}, {"seconds", K::Number, false}, {"timeout", K::Number, false}},
         ReadPath,
         RunPress,
         click,
         0.1f},
        {"scrollTo",
         {{"path", K::String, true}, {"timeout", K::Number, false}},
         ReadPath,
         RunScrollTo,
         wait},
        {"setAxis",
         {{"name", K::String, true},
          {"value", K::Number, true},
          {"seconds", K::Number, true},
          {"registry", K::String, false}},
         ReadAxis,
         RunSetAxis,
         wait,
         0,
         ReleaseAxis},
        {"lever",
         {{"path", K::String, true}, {"value", K::Number, true}, {"seconds", K::Number, true}},
         ReadPath,
         RunLever,
         wait},
        {"waitLog",
         {{"pattern", K::String, true}, {"timeout", K::Number, false}},
         ReadPattern,
         RunWaitLog,
         wait},
        {"waitScreen",
         {{"screen", K::String, true}, {"timeout", K::Number, false}},
         ReadScreen,
         RunWaitUntil,
         wait},
        {"waitUntil",
         {{"condition", K::String, true},
          {"args", K::Object, false},
          {"timeout", K::Number, false}},
         ReadCondition,
         RunWaitUntil,
         wait},
        {"expectLog", {{"pattern", K::String, true}}, ReadPattern, RunExpectLog, wait},
        {"expectActive",
         {{"path", K::String, true}, {"active", K::Bool, false}},
         ReadPath,
         RunExpectActive,
         wait},
        {"expectScreen", {{"screen", K::String, true}}, ReadScreen, RunExpect, wait},
        {"expectProfile", {{"args", K::Object, true}}, ReadProfile, RunExpect, wait},
        {"expect",
         {{"condition", K::String, true}, {"args", K::Object, false}},
         ReadCondition,
         RunExpect,
         wait},
        {"screenshot", {{"path", K::String, true}}, ReadScreenshot, RunScreenshot, wait},
        {"measureFrames",
         {{"frames", K::Number, true}, {"passTimes", K::Bool, false}},
         ReadFrames,
         RunMeasureFrames,
         wait},
    };
    return table;
}

} // namespace platform

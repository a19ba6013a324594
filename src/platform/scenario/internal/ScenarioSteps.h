#pragma once

// Private to the scenario module: the checked form of a step, the table of step kinds, and
// what a step's handler may use of its runner while it runs.

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/ui/ValueControl.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace platform {

class UiContext;
class World;
struct StepSpec;

struct ScenarioRunner::Step {
    int number = 0;    ///< 1-based, counted over the steps of included files too
    std::string where; ///< "file: step N" in the file that holds it
    std::string name;
    const StepSpec* spec = nullptr; ///< its kind's entry in the step table
    Json entry;                     ///< as the file gives it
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

/// One frame of a running step: the time, the UI, and what the handler may do to the runner.
struct ScenarioRunner::StepRun {
    ScenarioRunner& runner;
    float deltaTime = 0;
    bool timedOut = false; ///< the step's timeout has passed
    World* world = nullptr;
    UiContext& ui;
    bool uiRunning = false; ///< the UI processes this world's input

    /// Ends the scenario with this step failed.
    void Fail(const Step& step, const std::string& why) const { runner.Fail(step, why); }
    /// Whether a log line after the last matched one matches; that line becomes the last
    /// matched one.
    bool TakeLog(const std::regex& pattern) const;
    /// Null when screenshots cannot be taken (headless).
    const std::function<bool(const std::string&)>& screenshot() const { return runner.screenshot_; }
    const std::string& screenshotFolder() const { return runner.screenshotFolder_; }
};

/// A key a step may give.
struct KeySpec {
    const char* name;
    enum Type { String, Number, Bool, Object } type;
    bool required;
};

/// One kind of step: its keys, how its own keys are checked when the file is read, and how it
/// runs. A new kind of step is one entry of the table (StepTable()).
struct StepSpec {
    using Step = ScenarioRunner::Step;
    using StepRun = ScenarioRunner::StepRun;
    const char* name;
    std::vector<KeySpec> keys;
    /// Checks and takes the step's own keys from its entry: why they are refused, or nullopt.
    std::optional<std::string> (*read)(Step& step, const Json& entry);
    /// One frame of the step: true when it is done.
    bool (*run)(Step& step, const StepRun& run);
    float defaultTimeout;
    float defaultSeconds = 0;
    /// Undoes what the step holds when the scenario ends while it runs (null: nothing).
    void (*abandon)(const Step& step) = nullptr;
};

/// Every kind of step, by name.
const std::vector<StepSpec>& StepTable();
/// The registered condition of this name, or null.
const ScenarioRunner::Condition* FindCondition(const std::string& name);

} // namespace platform

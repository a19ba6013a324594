#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace platform {

using Json = nlohmann::json;

/// Plays a scenario: a JSON list of steps that drive the game through its UI and input and
/// check what happens, so that end-to-end tests and demos run without a person.
///
/// File: [ step, ... ] or { "steps": [ step, ... ] }. Every step is an object with "step":
///   { "step": "wait", "seconds": 1.5 }
///   { "step": "click", "path": "Canvas/Menu/Play" }        or  "text": "Play"
///        waits up to "timeout" seconds (default 5) for an active, interactable button that
///        is on top at its centre, then presses and releases a pointer there
///   { "step": "press", "path": "...", "seconds": 0.5 }     a pointer held on a UI control
///   { "step": "scrollTo", "path": "Shop/View/Content/Item_9" }
///        turns the mouse wheel over the scroll view holding that control until a pointer at
///        its centre reaches it (up to "timeout" seconds, default 10)
///   { "step": "setAxis", "name": "ExcavatorHorizontal", "value": 1, "seconds": 2,
///     "registry": "joystick" | "virtual" }                   the axis reads value meanwhile
///   { "step": "lever", "path": "...", "value": 1, "seconds": 1 }
///        moves a slider or scrollbar (lever, switch) to value, holds it, then releases it
///   { "step": "waitLog", "pattern": "Mission .* started!", "timeout": 10 }
///   { "step": "waitScreen", "screen": "ScreenPause", "timeout": 5 }
///   { "step": "waitUntil", "condition": "name", "args": {...}, "timeout": 5 }
///   { "step": "expectLog", "pattern": "..." }
///   { "step": "expectActive", "path": "...", "active": true }
///   { "step": "expectScreen", "screen": "ScreenVictory" }
///   { "step": "expectProfile", "args": {...} }
///   { "step": "expect", "condition": "name", "args": {...} }
///   { "step": "screenshot", "path": "menu/start.png" }
///        a PNG inside the screenshot folder (no absolute path, no ".."); folders below it
///        are made as needed
///   { "step": "include", "file": "parts/contract2.json" }
///        the steps of that file in its place (a path below this file's folder; includes
///        nest up to 4 deep; only files loaded with Load can include)
/// Patterns are regular expressions (at most 256 characters) searched in each log line; a
/// log step looks at the lines written after the line that the previous log step matched.
/// Times are real seconds (a pausing screen does not stop them). Paths name objects from a
/// root: "Root/Child/Leaf".
///
/// Every step is checked when the file is loaded; an unknown step, a missing or mistyped key,
/// a bad path, pattern or condition refuses the whole file with the step's number.
class ScenarioRunner {
public:
    enum class Status { Running, Passed, Failed };

    /// A condition: nullopt when met, else why not (shown when the step fails).
    using Condition = std::function<std::optional<std::string>(const Json& args)>;

    /// Loads and checks a scenario file; null with one error line naming the step.
    static std::unique_ptr<ScenarioRunner> Load(const std::string& file, std::string* error);
    /// The same from text (name is used in messages).
    static std::unique_ptr<ScenarioRunner> Parse(const std::string& text, const std::string& name,
                                                 std::string* error);
    ~ScenarioRunner();

    /// Writes a screenshot to the path; false when it could not. Without a handler (headless)
    /// screenshot steps are skipped with a log line.
    void SetScreenshotHandler(std::function<bool(const std::string& path)> handler);
    /// The folder that screenshot steps write into (default "shots"); the handler gets the
    /// step's path inside it.
    void SetScreenshotFolder(const std::string& folder);

    /// Runs the scenario on: call once per frame, after World::RunFrame. Logs
    /// "Scenario passed: N steps" when the last step is done; a failure is left to the caller
    /// to report (failure()).
    Status Tick();
    Status status() const { return status_; }
    /// Which step failed and why ("Scenario step 3 (click): ...").
    std::string failure() const { return failure_; }
    size_t stepCount() const { return steps_.size(); }

    /// Extension points for game code: conditions used by waitUntil / expect steps. The
    /// game registers "screen" (args {"name": screen type}, met while that screen is the
    /// active one) and "profile" (args as the step gives them) for the waitScreen,
    /// expectScreen and expectProfile steps. Register before loading a scenario.
    static void RegisterCondition(const std::string& name, Condition condition);
    static bool HasCondition(const std::string& name);

    struct Step;    // one checked step (defined in the sources)
    struct StepRun; // one frame of a running step, as its handler sees it (ditto)

private:
    ScenarioRunner();
    static std::unique_ptr<ScenarioRunner> ParseIn(const std::string& text, const std::string& name,
                                                   const std::string& folder, std::string* error);
    bool RunStep(Step& step, float deltaTime);
    void Fail(const Step& step, const std::string& why);
    std::optional<size_t> FindLog(const std::regex& pattern) const;

    std::string name_;
    std::vector<std::unique_ptr<Step>> steps_;
    size_t current_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    std::function<bool(const std::string&)> screenshot_;
    std::string screenshotFolder_ = "shots";
    std::vector<std::string> logLines_;
    size_t logCursor_ = 0;
    int logListener_ = 0;
};

} // namespace platform

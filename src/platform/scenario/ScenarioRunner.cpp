/*
 * Turns a JSON list of steps into checked Step objects and plays them against the running game,
 * frame by frame. Loading flattens includes into one list, then ReadStep finds each entry's spec
 * in StepTable, checks its keys and lets the spec's own reader finish; the first refusal drops the
 * whole runner. Tick hands the current step to its run handler until that reports it done or calls
 * Fail. The log listener fills logLines_, and logCursor_ marks how far the log steps have matched.
 */
#include "platform/scenario/ScenarioRunner.h"

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/FileSystem.h"
#include "platform/scenario/internal/ScenarioSteps.h"
#include "platform/ui/UiContext.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

namespace platform {

namespace {

using Reason = std::optional<std::string>;

// Made on first use, so a condition can be registered even while other static objects are still
// being set up.
std::map<std::string, ScenarioRunner::Condition>& Conditions() {
    static std::map<std::string, ScenarioRunner::Condition> conditions;
    return conditions;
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

/// Every key is one the step knows, of its type (numbers other than a value not negative),
/// and every required key is there.
Reason CheckKeys(const Json& entry, const StepSpec& spec) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // ReadStep has already checked this key, and the specs do not list it.
        if (it.key() == "step") continue;
        const KeySpec* key = nullptr;
        for (const KeySpec& candidate : spec.keys)
            if (it.key() == candidate.name) key = &candidate;
        if (!key) return "unknown key \"" + it.key() + "\"";
        if (!TypeFits(it.value(), key->type))
            return "\"" + it.key() + "\" must be " + TypeName(key->type);
        // A "seconds" of -1 is refused here, while a "value" of -1 passes, since an axis can be
        // pushed either way; ReadAxis sets the limits for that.
        if (key->type == KeySpec::Number && it.value().get<double>() < 0 && it.key() != "value")
            return "\"" + it.key() + "\" must not be negative";
    }
    for (const KeySpec& key : spec.keys)
        if (key.required && !entry.contains(key.name))
            return std::string("needs \"") + key.name + "\"";
    return std::nullopt;
}

/// The keys that mean the same in every kind of step.
void ReadCommonKeys(const Json& entry, ScenarioRunner::Step& step) {
    // Needs step.spec set and CheckKeys passed: value() throws when a key is there with another
    // type. Defaults come from the spec, so a press without "seconds" holds for 0.1.
    step.path = entry.value("path", "");
    step.text = entry.value("text", "");
    step.seconds = entry.value("seconds", step.spec->defaultSeconds);
    step.value = entry.value("value", 0.0f);
    step.active = entry.value("active", true);
    // Read as a double and cut to a whole number: 2.9 becomes 2, and 0.5 becomes 0, which
    // ReadFrames refuses.
    step.frames = static_cast<int>(entry.value("frames", 0.0));
    step.passTimes = entry.value("passTimes", false);
    step.timeout = entry.value("timeout", step.spec->defaultTimeout);
    if (entry.contains("args")) step.args = entry["args"];
}

/// Checks one entry of the file and takes it into the step: why it is refused, or nullopt.
Reason ReadStep(const Json& entry, ScenarioRunner::Step& step) {
    if (!entry.is_object() || !entry.contains("step") || !entry["step"].is_string())
        return "a step is an object with \"step\": \"name\"";
    step.name = entry["step"].get<std::string>();
    for (const StepSpec& candidate : StepTable())
        if (step.name == candidate.name) step.spec = &candidate;
    if (!step.spec) return "unknown step";
    // The key check has to come first, because the spec's reader takes required keys such as
    // entry["name"] without looking whether they exist.
    if (auto bad = CheckKeys(entry, *step.spec)) return bad;
    ReadCommonKeys(entry, step);
    if (auto bad = step.spec->read(step, entry)) return bad;
    step.entry = entry;
    return std::nullopt;
}

/// The deepest chain of includes a file may make (a loop is refused by it).
constexpr int kMaxIncludeDepth = 4;

/// Replaces each {"step": "include", "file": "parts/x.json"} of the list by the steps of that
/// file (read relative to the folder of the file that names it, never outside that folder), so
/// a contract's missions are written once and played both on their own and in a campaign.
/// Steps keep where they came from ("name step N") for messages.
Reason ExpandIncludes(const Json& list, const std::string& name, const std::string& folder,
                      int depth, std::vector<std::pair<Json, std::string>>& out) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string where = name + ": step " + std::to_string(i + 1);
        bool include = entry.is_object() && entry.contains("step") && entry["step"] == "include";
        // Anything that is not an include passes through as it is, even a malformed entry;
        // ReadStep refuses it later with the place recorded here.
        if (!include) {
            out.emplace_back(entry, where);
            continue;
        }
        // Two members means "step" and "file" alone.
        if (entry.size() != 2 || !entry.contains("file") || !entry["file"].is_string())
            return where + " (include): needs \"file\" and nothing else";
        std::string file = entry["file"].get<std::string>();
        std::filesystem::path relative(file);
        bool inside = !file.empty() && relative.is_relative();
        // Judged on the written path, part by part, so "parts/../x.json" is refused too although
        // it would end up inside the folder.
        for (const auto& part : relative)
            if (part == "..") inside = false;
        if (!inside)
            return where + " (include): an included file lies below the scenario's folder "
                           "(a relative path without \"..\")";
        if (folder.empty()) return where + " (include): only a scenario file can include";
        // The top file has depth 0, so a chain of four included files is accepted, and an include
        // inside the fourth (depth 4) is refused.
        if (depth >= kMaxIncludeDepth)
            return where + " (include): includes nest deeper than " +
                   std::to_string(kMaxIncludeDepth);
        std::filesystem::path full = std::filesystem::path(folder) / relative;
        auto text = FileSystem::ReadText(full.string());
        if (!text) return where + " (include): cannot read " + file;
        std::string reason;
        Json root = ParseJson(*text, &reason);
        if (root.is_discarded()) return where + " (include): " + file + ": " + reason;
        // The assignment takes its argument by value, so the list is copied out before the object
        // holding it is replaced.
        if (root.is_object() && root.contains("steps")) root = root["steps"];
        if (!root.is_array()) return where + " (include): " + file + ": expected a list of steps";
        // The included file's own folder becomes the base for its includes: "b.json" named in
        // "parts/a.json" is read as "parts/b.json". Its steps are appended to out before the
        // entries that follow the include, which keeps the playing order.
        if (auto bad = ExpandIncludes(root, file, full.parent_path().string(), depth + 1, out))
            return bad;
    }
    return std::nullopt;
}

} // namespace

// The pointer leads into a std::map, so registering other names leaves it valid; registering the
// same name again replaces the function it points to.
const ScenarioRunner::Condition* FindCondition(const std::string& name) {
    auto found = Conditions().find(name);
    return found == Conditions().end() ? nullptr : &found->second;
}

bool ScenarioRunner::StepRun::TakeLog(const std::regex& pattern) const {
    std::optional<size_t> found = runner.FindLog(pattern);
    if (!found) return false;
    runner.logCursor_ = *found + 1;
    return true;
}

// Listening begins at construction, so lines logged between loading and the first Tick can be
// matched as well. The listener captures this runner's address, which is why the destructor must
// remove it.
ScenarioRunner::ScenarioRunner() {
    logListener_ =
        Log::AddListener([this](const LogEntry& entry) { logLines_.push_back(entry.text); });
}

ScenarioRunner::~ScenarioRunner() {
    Log::RemoveListener(logListener_);
    // What a step that never finished holds (an axis) is let go.
    if (current_ < steps_.size() && steps_[current_]->spec->abandon)
        steps_[current_]->spec->abandon(*steps_[current_]);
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
    std::string folder = std::filesystem::path(file).parent_path().string();
    // A bare file name has no parent path. It becomes "." because ExpandIncludes takes an empty
    // folder to mean that the text did not come from a file, and refuses includes.
    return ParseIn(*text, file, folder.empty() ? "." : folder, error);
}

std::unique_ptr<ScenarioRunner> ScenarioRunner::Parse(const std::string& text,
                                                      const std::string& name, std::string* error) {
    return ParseIn(text, name, "", error);
}

std::unique_ptr<ScenarioRunner> ScenarioRunner::ParseIn(const std::string& text,
                                                        const std::string& name,
                                                        const std::string& folder,
                                                        std::string* error) {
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
    std::vector<std::pair<Json, std::string>> entries;
    if (auto bad = ExpandIncludes(root, name, folder, 0, entries)) {
        *error = "Scenario " + *bad;
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique. When a later step is refused, the
    // destructor runs on the steps read so far, so a spec's abandon must cope with a step that
    // never started, as ReleaseAxis does.
    std::unique_ptr<ScenarioRunner> runner(new ScenarioRunner());
    runner->name_ = name;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto step = std::make_unique<Step>();
        // Counts through the flattened list, while where keeps the number within the step's own
        // file.
        step->number = static_cast<int>(i) + 1;
        step->where = entries[i].second;
        if (auto bad = ReadStep(entries[i].first, *step)) {
            *error = "Scenario " + step->where +
                     (step->name.empty() ? "" : " (" + step->name + ")") + ": " + *bad;
            return nullptr;
        }
        runner->steps_.push_back(std::move(step));
    }
    return runner;
}

void ScenarioRunner::Fail(const Step& step, const std::string& why) {
    status_ = Status::Failed;
    // The caller reports it (the executable logs it and exits 1).
    failure_ = "Scenario step " + std::to_string(step.number) + " (" + step.name + "): " + why;
    // A place that does not begin with the scenario's name belongs to an included file, so it is
    // added: "Scenario step 7 (click): no object at A/B [parts/x.json: step 2]".
    if (step.where.rfind(name_ + ":", 0) != 0) failure_ += " [" + step.where + "]";
}

// Starts at the cursor and gives the earliest match; the pattern may match any part of a line.
std::optional<size_t> ScenarioRunner::FindLog(const std::regex& pattern) const {
    for (size_t i = logCursor_; i < logLines_.size(); ++i)
        if (std::regex_search(logLines_[i], pattern)) return i;
    return std::nullopt;
}

// Plays as many steps as finish within this frame and stops at the first that needs another one.
// Once passed or failed, further calls return the same status and log nothing.
ScenarioRunner::Status ScenarioRunner::Tick() {
    if (status_ != Status::Running) return status_;
    World* world = World::CurrentOrNull();
    // Without a world no time passes, so waits and timeouts stand still.
    float deltaTime = world ? world->time.unscaledDeltaTime : 0;
    while (status_ == Status::Running && current_ < steps_.size()) {
        Step& step = *steps_[current_];
        if (!RunStep(step, deltaTime)) break;
        ++current_;
        deltaTime = 0; // the next step starts now, within this frame
    }
    // An empty list of steps passes on the first call.
    if (status_ == Status::Running && current_ >= steps_.size()) {
        // A pass is reported here; a failure is reported by the caller with failure().
        status_ = Status::Passed;
        Log::Info("Scenario passed: " + std::to_string(steps_.size()) + " steps");
    }
    return status_;
}

// Runs one frame of a step; true when the step is done.
bool ScenarioRunner::RunStep(Step& step, float deltaTime) {
    // The first frame counts as zero time: a wait of 0.1 s with frames of 0.05 s sees 0, 0.05 and
    // 0.1, and ends on its third frame.
    if (!step.started) {
        step.started = true;
        step.elapsed = 0;
    } else {
        step.elapsed += deltaTime;
    }
    UiContext& ui = UiContext::Get();
    World* world = World::CurrentOrNull();
    // The margin covers rounding in summed frame times, which can end just short of the limit. The
    // flag is worked out before the handler runs, so a handler that sets elapsed back to 0 does
    // not alter it for this frame.
    StepRun run{*this, deltaTime, step.elapsed + 1e-5f >= step.timeout, world, ui, false};
    // The UI must have processed this very frame of the world. Frame 0 is excluded, so equal
    // counts of zero do not pass for a running UI.
    run.uiRunning =
        world && ui.processedFrame() == world->time.frameCount && world->time.frameCount > 0;
    return step.spec->run(step, run);
}

} // namespace platform

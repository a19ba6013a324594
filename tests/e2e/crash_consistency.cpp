// Kills the game with SIGKILL while it plays a scenario that changes the profile, and checks
// the profile and its backup after every kill.
//
// A reference run (file_step_shim preloaded) records every call that changes a file in the
// data folder and a copy of every profile the game renamed into place. Then the game is
// killed before each chosen call of that sweep, and at random moments of the run. After each
// kill the profile must be exactly the last one renamed into place before the kill (nothing
// half-written, no progress lost that a finished save held), the backup one of the profiles
// written before it, both must read back as the game writes them, a contract's reward must
// be in the money exactly when the contract is finished, and the game must start on the
// folder again without setting anything aside.
#include "profile/PlayerData.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Construction::PlayerData;

namespace {

struct Options {
    std::string game, shim, scenario, work;
    long startMoney = 0;
    std::map<int, long> rewards;
    int kills = 0; // kill points of the sweep; 0: every call
    int part = 0, parts = 1;
    int timed = 0;
    unsigned seed = 1;
};

std::optional<std::string> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the game with these arguments and extra environment; kills it with SIGKILL after
// killAfter seconds when positive. Returns the wait status.
int Run(const Options& options, const std::vector<std::string>& arguments,
        const std::vector<std::string>& environment, double killAfter = 0) {
    pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (child == 0) {
        for (const std::string& entry : environment)
            ::putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(options.game.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (killAfter > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(killAfter));
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::vector<std::string> ShimEnvironment(const Options& options, const fs::path& data) {
    return {"LD_PRELOAD=" + options.shim, "GW_STEP_DIR=" + data.string(),
            // The shim is built without the sanitizers; an instrumented game accepts it first.
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

std::vector<std::string> ScenarioArguments(const Options& options, const fs::path& data) {
    return {"--headless", "--scenario", options.scenario, "--data-dir", data.string()};
}

// What the checks below found wrong with one profile text; empty when it is sound.
std::string Unsound(const Options& options, const std::string& text) {
    std::string error;
    std::optional<PlayerData> data = PlayerData::FromJson(text, &error);
    if (!data) return "it does not read back: " + error;
    if (data->ToJson() != text) return "it is not a whole file as the game writes it";
    long expected = options.startMoney;
    for (const auto& contract : data->contracts) {
        auto reward = options.rewards.find(contract.id);
        if (contract.finished && reward != options.rewards.end()) expected += reward->second;
    }
    if (data->money != expected)
        return "money " + std::to_string(data->money) + " where the finished contracts make " +
               std::to_string(expected) + " (a reward paid without its finish, or twice)";
    return {};
}

struct Reference {
    int calls = 0;
    std::vector<bool> ontoProfile;   // by call number: a rename onto the profile
    std::vector<std::string> states; // the profiles renamed into place, in order
    double seconds = 0;
};

struct Trace {
    std::map<int, std::string> calls; // number -> "CALL PATH"
    std::vector<int> done;
};

Trace ReadTrace(const fs::path& file) {
    Trace trace;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int number = 0;
        std::string call;
        words >> number >> call;
        if (call == "done")
            trace.done.push_back(number);
        else {
            std::string path;
            std::getline(words, path);
            trace.calls[number] = call + path;
        }
    }
    return trace;
}

bool RenameOntoProfile(const std::string& call) {
    static const std::string ending = "/playerProfile.json";
    return call.rfind("rename ", 0) == 0 && call.size() >= ending.size() &&
           call.compare(call.size() - ending.size(), ending.size(), ending) == 0;
}

int failures = 0;
void Fail(const std::string& where, const std::string& what) {
    ++failures;
    std::printf("FAILED %s: %s\n", where.c_str(), what.c_str());
}

// Checks the data folder after a kill: the profile is states[lowest..highest] (one based;
// 0 for none yet), the backup one written no later, both sound, and the game starts again.
void CheckAfterKill(const Options& options, const Reference& reference, const fs::path& data,
                    int lowest, int highest, const std::string& where) {
    std::optional<std::string> profile = Read(data / "playerProfile.json");
    std::optional<std::string> backup = Read(data / "playerProfile.json.bak");
    auto stateOf = [&](const std::string& text, int upTo) {
        for (int i = upTo; i >= 1; --i)
            if (reference.states[i - 1] == text) return i;
        return 0;
    };
    if (!profile) {
        if (lowest > 0) Fail(where, "the profile is gone, though a save had finished");
    } else {
        int state = stateOf(*profile, highest);
        if (state == 0)
            Fail(where, "the profile is none the game wrote before the kill");
        else if (state < lowest)
            Fail(where, "the profile lost a finished save: it holds save " + std::to_string(state) +
                            " of " + std::to_string(lowest));
        std::string unsound = Unsound(options, *profile);
        if (!unsound.empty()) Fail(where, "the profile: " + unsound);
    }
    if (backup) {
        if (stateOf(*backup, highest) == 0) Fail(where, "the backup is none the game wrote");
        std::string unsound = Unsound(options, *backup);
        if (!unsound.empty()) Fail(where, "the backup: " + unsound);
    }
    // The next start reads what the kill left: nothing is set aside, and it plays on.
    const fs::path log = data.string() + ".restart.log";
    int status = Run(
        options,
        {"--headless", "--frames", "2", "--data-dir", data.string(), "--log-file", log.string()},
        {});
    std::string text = Read(log).value_or("");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Fail(where, "the game does not start again on the folder");
    else if (text.find("cannot be read") != std::string::npos ||
             text.find("kept aside") != std::string::npos)
        Fail(where, "the next start set a file aside");
    else if (std::optional<std::string> after = Read(data / "playerProfile.json"); profile) {
        // The start may save once more (a contract that opens from the start), but never
        // anything older than what it read.
        int before = stateOf(*profile, highest);
        int state = 0;
        for (int i = static_cast<int>(reference.states.size()); i >= before && i >= 1; --i)
            if (after && reference.states[i - 1] == *after) state = i;
        if (state == 0) Fail(where, "the next start left a profile older than it read, or none");
    }
}

int Usage() {
    std::fprintf(stderr, "usage: crash_consistency --game PROGRAM --shim LIBRARY --scenario FILE "
                         "--work FOLDER --start-money N [--reward CONTRACT=MONEY]... [--kills N] "
                         "[--part I/P] [--timed N] [--seed N]\n"
                         "GROUNDWORK_CRASH_KILLS (a number, or 'all') and GROUNDWORK_CRASH_TIMED "
                         "override --kills and --timed\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--game")
            options.game = value;
        else if (name == "--shim")
            options.shim = value;
        else if (name == "--scenario")
            options.scenario = value;
        else if (name == "--work")
            options.work = value;
        else if (name == "--start-money")
            options.startMoney = std::atol(value.c_str());
        else if (name == "--reward") {
            size_t equals = value.find('=');
            if (equals == std::string::npos) return Usage();
            options.rewards[std::atoi(value.c_str())] = std::atol(value.c_str() + equals + 1);
        } else if (name == "--kills")
            options.kills = std::atoi(value.c_str());
        else if (name == "--part") {
            if (std::sscanf(value.c_str(), "%d/%d", &options.part, &options.parts) != 2 ||
                options.parts < 1 || options.part < 1 || options.part > options.parts)
                return Usage();
            --options.part;
        } else if (name == "--timed")
            options.timed = std::atoi(value.c_str());
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(std::atol(value.c_str()));
        else
            return Usage();
    }
    if (options.game.empty() || options.shim.empty() || options.scenario.empty() ||
        options.work.empty())
        return Usage();
    if (const char* kills = std::getenv("GROUNDWORK_CRASH_KILLS"))
        options.kills = std::strcmp(kills, "all") == 0 ? 0 : std::atoi(kills);
    if (const char* timed = std::getenv("GROUNDWORK_CRASH_TIMED")) options.timed = std::atoi(timed);

    const fs::path work = options.work;
    fs::remove_all(work);
    fs::create_directories(work / "states");

    // The reference run: every counted call and every profile renamed into place.
    Reference reference;
    {
        const fs::path data = work / "reference";
        auto environment = ShimEnvironment(options, data);
        environment.push_back("GW_STEP_TRACE=" + (work / "reference.trace").string());
        environment.push_back("GW_STEP_RECORD=" + (work / "states").string());
        auto start = std::chrono::steady_clock::now();
        int status = Run(options, ScenarioArguments(options, data), environment);
        reference.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("FAILED: the reference run of %s did not pass (status %d)\n",
                        options.scenario.c_str(), status);
            return 1;
        }
        Trace trace = ReadTrace(work / "reference.trace");
        reference.calls = trace.calls.empty() ? 0 : trace.calls.rbegin()->first;
        reference.ontoProfile.assign(reference.calls + 2, false);
        for (const auto& [number, call] : trace.calls)
            reference.ontoProfile[number] = RenameOntoProfile(call);
        for (int i = 1;; ++i) {
            std::optional<std::string> state =
                Read(work / "states" / ("state-" + std::to_string(i) + ".json"));
            if (!state) break;
            reference.states.push_back(*state);
        }
        if (reference.states.size() < 2) {
            std::printf("FAILED: the scenario saved the profile %zu times; the test needs a "
                        "scenario that changes it\n",
                        reference.states.size());
            return 1;
        }
        // A kill can land after any save: each one written must already be sound.
        for (size_t i = 0; i < reference.states.size(); ++i) {
            std::string unsound = Unsound(options, reference.states[i]);
            if (!unsound.empty())
                Fail("save " + std::to_string(i + 1) + " of the reference run", unsound);
        }
    }

    // The sweep: SIGKILL before each chosen call, spread evenly over the run.
    std::vector<int> points;
    const int wanted =
        options.kills > 0 ? std::min(options.kills, reference.calls) : reference.calls;
    for (int i = 0; i < wanted; ++i) {
        int point = 1 + static_cast<int>(static_cast<long>(i) * reference.calls / wanted);
        if (points.empty() || points.back() != point) points.push_back(point);
    }
    int swept = 0;
    for (size_t i = static_cast<size_t>(options.part); i < points.size();
         i += static_cast<size_t>(options.parts)) {
        const int point = points[i];
        const fs::path data = work / ("kill-" + std::to_string(point));
        auto environment = ShimEnvironment(options, data);
        environment.push_back("GW_STEP_KILL=" + std::to_string(point));
        int status = Run(options, ScenarioArguments(options, data), environment);
        const std::string where = "kill before call " + std::to_string(point);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            Fail(where, "the run did not reach that call (status " + std::to_string(status) + ")");
            continue;
        }
        int saved = 0;
        for (int n = 1; n < point; ++n)
            if (reference.ontoProfile[n]) ++saved;
        CheckAfterKill(options, reference, data, saved, saved, where);
        ++swept;
    }

    // Kills at random moments of the run, from outside; the trace tells which saves finished.
    std::mt19937 random(options.seed + static_cast<unsigned>(options.part));
    std::uniform_real_distribution<double> moment(0.02, std::max(0.05, reference.seconds));
    for (int i = 0; i < options.timed; ++i) {
        const double after = moment(random);
        const fs::path data = work / ("timed-" + std::to_string(i));
        const fs::path traceFile = work / ("timed-" + std::to_string(i) + ".trace");
        auto environment = ShimEnvironment(options, data);
        environment.push_back("GW_STEP_TRACE=" + traceFile.string());
        Run(options, ScenarioArguments(options, data), environment, after);
        Trace trace = ReadTrace(traceFile);
        int started = 0, finished = 0;
        for (const auto& [number, call] : trace.calls) {
            if (!RenameOntoProfile(call)) continue;
            ++started;
            if (std::find(trace.done.begin(), trace.done.end(), number) != trace.done.end())
                ++finished;
        }
        char where[64];
        std::snprintf(where, sizeof where, "kill after %.3f s", after);
        CheckAfterKill(options, reference, data, finished,
                       std::min<int>(started, static_cast<int>(reference.states.size())), where);
    }

    std::printf("crash consistency: %d of %zu kill points over %d file calls and %zu saves, "
                "%d kills at random moments: %s\n",
                swept, points.size(), reference.calls, reference.states.size(), options.timed,
                failures == 0 ? "all sound" : "FAILED");
    return failures == 0 ? 0 : 1;
}

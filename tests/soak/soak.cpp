// Plays scenario files back to back in one process for a given time, each in a new world on an
// emptied data folder, as the game's headless runs do. Resident memory is sampled at a fixed
// period; the run fails when memory grows more than the allowed share over the first sample
// taken after one whole pass (the warm-up), when a scenario fails, or when a transform or a
// rigid body holds a value that is not finite. Sanitizer builds stop at their first report.
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/io/Paths.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scenario/ScenarioRunner.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/Reminders.h"
#include "platform/ui/UiContext.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

bool Finite(const platform::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const platform::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The first object whose transform or body holds a value that is not finite, described.
std::string NonFiniteValue(const platform::World& world) {
    for (const auto& object : world.objects()) {
        if (!object) continue;
        const platform::Transform* t = object->transform();
        if (t &&
            !(Finite(t->localPosition()) && Finite(t->localRotation()) && Finite(t->localScale())))
            return "the transform of " + object->name;
        if (const platform::Rigidbody* body = object->GetComponent<platform::Rigidbody>())
            if (!Finite(body->velocity()) || !Finite(body->angularVelocity()))
                return "the rigid body of " + object->name;
    }
    return {};
}

struct Options {
    double minutes = 1;
    double sampleSeconds = 60;
    double allowedGrowth = 0.10;
    std::string dataDir;
    std::string contentDir;
    std::vector<std::string> scenarios;
};

int Usage() {
    std::fprintf(stderr, "usage: groundwork-soak --minutes M --data-dir DIR [--content DIR] "
                         "[--sample-seconds S] [--allowed-growth FRACTION] SCENARIO.json...\n");
    return 2;
}

// Plays one scenario in a new world; empty when it passed, else the reason.
std::string PlayScenario(const std::string& file, const std::string& dataDir,
                         platform::Renderer& renderer, const std::function<void()>& betweenFrames) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::create_directories(dataDir, ignored);
    std::string error;
    std::unique_ptr<platform::ScenarioRunner> scenario =
        platform::ScenarioRunner::Load(file, &error);
    if (!scenario) return "refused: " + error;

    auto world = std::make_unique<platform::World>();
    platform::UiContext& ui = platform::UiContext::Get();
    ui.Install(*world);
    ui.SetScreenSize(platform::Screen::width(), platform::Screen::height());
    if (!world->LoadSceneNow("menu")) return "the menu scene does not load";
    std::string result;
    // A scenario has its own time-outs; this only stops one that never ends.
    constexpr long FRAME_LIMIT = 60L * 60 * 20;
    for (long frame = 0;; ++frame) {
        if (frame == FRAME_LIMIT) {
            result = "did not end within " + std::to_string(FRAME_LIMIT) + " frames";
            break;
        }
        world->RunFrame(1.0f / 60.0f);
        renderer.Render(*world);
        std::string bad = NonFiniteValue(*world);
        if (!bad.empty()) {
            result =
                "a value that is not finite reached " + bad + " in frame " + std::to_string(frame);
            break;
        }
        auto status = scenario->Tick();
        if (status == platform::ScenarioRunner::Status::Failed) {
            result = "failed: " + scenario->failure();
            break;
        }
        if (status != platform::ScenarioRunner::Status::Running) break;
        betweenFrames();
    }
    world->Quit();
    world.reset();
    platform::Resources::ClearCache();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* given = nullptr;
        if (argument == "--minutes" && (given = value()))
            options.minutes = std::atof(given);
        else if (argument == "--sample-seconds" && (given = value()))
            options.sampleSeconds = std::atof(given);
        else if (argument == "--allowed-growth" && (given = value()))
            options.allowedGrowth = std::atof(given);
        else if (argument == "--data-dir" && (given = value()))
            options.dataDir = given;
        else if (argument == "--content" && (given = value()))
            options.contentDir = given;
        else if (!argument.empty() && argument[0] != '-')
            options.scenarios.push_back(argument);
        else
            return Usage();
    }
    if (options.scenarios.empty() || options.dataDir.empty() || options.minutes <= 0 ||
        options.sampleSeconds <= 0)
        return Usage();

    platform::Log::SetConsole(false);
    platform::Paths::SetDataFolder(options.dataDir);
    if (!options.contentDir.empty()) platform::Paths::SetContentRoot(options.contentDir);
    platform::Resources::SetContentRoot(platform::Paths::ContentRoot());
    platform::AudioDevice::SetSilent(true);
    // Scenarios play without a hand to close an advert page or a desktop to remind: as in the
    // game's own scenario runs, adverts close at once and reminders go to a file.
    platform::AdsSdk::SetBackendOverride("scripted");
    platform::ReminderService::SetBackendOverride("file");
    platform::NullRenderer renderer;
    platform::Renderer::SetCurrent(&renderer);

    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(options.minutes * 60));
    auto nextSample = start;
    double baseline = 0, peak = 0;
    long passes = 0, played = 0;
    std::string failure;
    auto sample = [&] {
        const auto now = Clock::now();
        if (now < nextSample) return;
        nextSample += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(options.sampleSeconds));
        const double resident = ResidentMegabytes();
        const double minute = std::chrono::duration<double>(now - start).count() / 60;
        std::printf("soak: minute %.1f, pass %ld, %ld scenarios, resident %.1f MB%s\n", minute,
                    passes + 1, played, resident,
                    passes == 0     ? " (warm-up)"
                    : baseline == 0 ? " (baseline)"
                                    : "");
        std::fflush(stdout);
        // The first sample after a whole pass is the baseline: every scenario has loaded its
        // scenes and content once by then.
        if (passes == 0) return;
        if (baseline == 0) {
            baseline = resident;
            return;
        }
        peak = std::max(peak, resident);
        if (failure.empty() && resident > baseline * (1 + options.allowedGrowth))
            failure = "resident memory grew from " + std::to_string(baseline) + " MB to " +
                      std::to_string(resident) + " MB";
    };

    while (failure.empty() && Clock::now() < end) {
        for (const std::string& file : options.scenarios) {
            std::string result = PlayScenario(file, options.dataDir, renderer, sample);
            ++played;
            if (!result.empty()) {
                failure = file + " " + result;
                break;
            }
            if (!failure.empty() || Clock::now() >= end) break;
        }
        ++passes;
    }
    // A last sample at the end, so that a short run still compares one after its warm-up.
    nextSample = Clock::now();
    sample();
    std::printf("soak: %ld scenarios in %ld passes over %.1f minutes; resident baseline %.1f MB, "
                "peak after it %.1f MB\n",
                played, passes, std::chrono::duration<double>(Clock::now() - start).count() / 60,
                baseline, peak);
    if (!failure.empty()) {
        std::printf("soak FAILED: %s\n", failure.c_str());
        return 1;
    }
    if (baseline == 0) {
        std::printf("soak FAILED: the run ended before a sample after its warm-up pass; give it "
                    "more minutes or a shorter sample period\n");
        return 1;
    }
    std::printf("soak passed\n");
    return 0;
}

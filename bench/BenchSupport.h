#pragma once

#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "profile/DataFolder.h"
#include "support/ShippedContent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bench_support {

/// What every game-frame benchmark starts from: a data folder of its own, the shipped
/// content, no stick held, and the log on the console only when BENCH_LOG is set.
struct GameBenchSetup {
    testing_support::DataFolder data;
    GameBenchSetup() {
        platform::Log::SetConsole(std::getenv("BENCH_LOG") != nullptr);
        testing_support::UseShippedContent();
        platform::AxisRegistry::Joystick().Clear();
        platform::AxisRegistry::Virtual().Clear();
    }
};

/// Loads the game scene into the world and lets it settle for three frames; false (the run
/// skipped with the reason) when it does not load.
inline bool StartGameScene(benchmark::State& state, platform::World& world, float frameSeconds) {
    if (!world.LoadSceneNow(Construction::GameManager::GAME_SCENE_NAME)) {
        state.SkipWithError("the game scene does not load");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        world.RunFrame(frameSeconds);
    return true;
}

/// The counters mean_ms, p99_ms and max_ms of a run's frame times (sorted in place).
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& frameMs) {
    std::sort(frameMs.begin(), frameMs.end());
    double sum = 0;
    for (double ms : frameMs)
        sum += ms;
    state.counters["mean_ms"] = frameMs.empty() ? 0 : sum / static_cast<double>(frameMs.size());
    state.counters["p99_ms"] =
        frameMs.empty() ? 0 : frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["max_ms"] = frameMs.empty() ? 0 : frameMs.back();
}

} // namespace bench_support

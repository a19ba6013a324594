#pragma once

#include "platform/core/Log.h"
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

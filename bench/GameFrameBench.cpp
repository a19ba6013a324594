// One frame of the game scene as the player digs with the excavator: every behaviour, the
// physics steps and their messages, the terrain craters and the cargo — all but drawing.
#include "BenchSupport.h"
#include "ground/TerrainDeformer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "profile/DataFolder.h"
#include "support/ShippedContent.h"
#include "vehicles/CarController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Construction;
using platform::AxisRegistry;

namespace {

constexpr float kFrame = 1.0f / 60;

/// The stick moves of one dig-and-dump cycle: boom and arm out, bucket opened and curled in
/// the ground, lifted, swung a quarter turn, emptied, swung back and lowered again.
struct StickMove {
    const char* axis;
    float value;
    float seconds;
};
const StickMove kDigCycle[] = {
    {"ExcavatorArm", 1, 0.75f},  {"ExcavatorSmallArm", 1, 2.25f},
    {"ExcavatorScoop", 1, 2.2f}, {"ExcavatorScoop", -1, 2.4f},
    {"ExcavatorArm", 1, 1.5f},   {"ExcavatorHorizontal", 1, 4.5f},
    {"ExcavatorScoop", 1, 1.2f}, {"ExcavatorHorizontal", -1, 4.5f},
    {"ExcavatorArm", -1, 2.25f}, {"ExcavatorSmallArm", -1, 2.25f},
};

} // namespace

// Digging with frames of frameSeconds each; each frame runs as many fixed steps as its time
// holds, so a slow frame (a slow machine) costs several physics steps.
static void RunDigging(benchmark::State& state, float frameSeconds) {
    bench_support::GameBenchSetup setup;
    platform::World world;
    if (!bench_support::StartGameScene(state, world, kFrame)) return;
    CarController* cars = CarController::Instance();
    auto* spawn = platform::GameObject::Create("BenchSpawn");
    spawn->transform()->SetPosition({190, 0.2f, 172}); // the excavation pit
    if (!cars || !cars->SpawnCar(CarType::Excavator, spawn->transform())) {
        state.SkipWithError("no excavator to dig with");
        return;
    }
    for (int i = 0; i < 120; ++i)
        world.RunFrame(kFrame); // settle on the ground
    cars->SetDrivingMode(DrivingMode::WorkMode, false);

    std::vector<double> frameMs;
    size_t move = 0;
    float moveLeft = kDigCycle[0].seconds;
    AxisRegistry::Joystick().SetAxis(kDigCycle[0].axis, kDigCycle[0].value);
    const double gameStart = world.time.time;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        world.RunFrame(frameSeconds);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
        moveLeft -= frameSeconds;
        if (moveLeft <= 0) {
            AxisRegistry::Joystick().SetAxis(kDigCycle[move].axis, 0);
            move = (move + 1) % std::size(kDigCycle);
            AxisRegistry::Joystick().SetAxis(kDigCycle[move].axis, kDigCycle[move].value);
            moveLeft = kDigCycle[move].seconds;
        }
    }
    AxisRegistry::Joystick().Clear();
    bench_support::ReportFrameTimes(state, frameMs);
    // Game seconds per second of frames: 1 when game time keeps up with the clock.
    const double framed = frameSeconds * static_cast<double>(frameMs.size());
    state.counters["game_speed"] = framed > 0 ? (world.time.time - gameStart) / framed : 0;
}

static void BM_GameFrame_Excavating(benchmark::State& state) { RunDigging(state, kFrame); }
// Two full dig cycles of frames, so the percentile sees every phase of the work.
BENCHMARK(BM_GameFrame_Excavating)->Iterations(3000)->Unit(benchmark::kMillisecond);

// The same digging on a machine that draws only 4 frames a second: a dozen fixed steps a frame,
// and game time must still keep up with the clock.
static void BM_GameFrame_Excavating4Fps(benchmark::State& state) { RunDigging(state, 0.25f); }
BENCHMARK(BM_GameFrame_Excavating4Fps)->Iterations(200)->Unit(benchmark::kMillisecond);
// Half-second frames: every frame runs 25 fixed steps, still within the cap per frame.
static void BM_GameFrame_Excavating2Fps(benchmark::State& state) { RunDigging(state, 0.5f); }
BENCHMARK(BM_GameFrame_Excavating2Fps)->Iterations(100)->Unit(benchmark::kMillisecond);

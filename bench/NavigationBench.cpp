// Route search over generated road graphs: the heap search against the scanning reference,
// on the same graphs in the same run, and building the graph.
#include "navigation/NavPoint.h"
#include "navigation/PathFounder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

using namespace Construction;
using Route = std::optional<std::vector<NavPoint*>>;

/// A grid-like road network: points on a jittered grid, each linked to its grid neighbours
/// with some roads missing (about 3 links a point), and 32 fixed source-destination pairs.
struct RoadGraph {
    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the lists below. Those lists hold plain pointers and own nothing.
    platform::World world;
    std::vector<NavPoint*> points;
    std::vector<std::pair<NavPoint*, NavPoint*>> pairs;

    explicit RoadGraph(int count) {
        platform::Log::SetConsole(false);
        // The fixed seed makes every graph of a given count come out the same, so the separate
        // benchmarks time the same roads and the same pairs.
        std::mt19937 random(2026);
        std::uniform_real_distribution<float> jitter(-3.0f, 3.0f);
        // Rounded up so that all points fit, which can leave the last row short: 200 points give a
        // side of 15, with 13 full rows and 5 points in the 14th.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            auto* object = platform::GameObject::Create("P");
            // Whole-metre positions make many routes of equal length.
            object->transform()->SetPosition({(i % side) * 20.0f + std::round(jitter(random)), 0,
                                              (i / side) * 20.0f + std::round(jitter(random))});
            points.push_back(object->AddComponent<NavPoint>());
        }
        // Null outside the grid. The test on x is needed besides the one on index, because x ==
        // side would otherwise land on the first point of the next row; index < count covers a
        // short last row.
        auto at = [&](int x, int z) -> NavPoint* {
            int index = z * side + x;
            return x >= 0 && x < side && z >= 0 && index < count
                       ? points[static_cast<size_t>(index)]
                       : nullptr;
        };
        // Each direction has its own draw, so a road can exist one way only. An inner point keeps
        // 4 * 0.75 = 3 links on average.
        std::bernoulli_distribution keep(0.75);
        for (int i = 0; i < count; ++i) {
            int x = i % side, z = i / side;
            for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (NavPoint* next = at(x + dx, z + dz); next && keep(random))
                    points[static_cast<size_t>(i)]->navLinks.emplace_back(next);
        }
        // Needs at least one point, or size() - 1 wraps round. The two ends are drawn
        // independently, so a pair may name the same point twice or have no route between its
        // ends.
        std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
        for (int i = 0; i < 32; ++i)
            pairs.emplace_back(points[pick(random)], points[pick(random)]);
    }
};

using Clock = std::chrono::steady_clock;

/// Runs the 32 searches; returns their routes and the destinations' distances.
template <bool UseHeap>
std::pair<std::vector<Route>, std::vector<float>> SearchAll(PathFounder& founder,
                                                            const RoadGraph& graph) {
    std::vector<Route> routes;
    std::vector<float> distances;
    for (auto [from, to] : graph.pairs) {
        Route route;
        if constexpr (UseHeap)
            founder.FoundPath(from, to, route);
        else
            founder.FoundPathByScan(from, to, route);
        routes.push_back(std::move(route));
        // Read straight after its own search, because the next one runs on the same founder. at()
        // throws if the destination is not among the founder's nodes.
        distances.push_back(founder.nodesFounder.at(to->GetInstanceID())->curDistance);
    }
    return {routes, distances};
}

void BM_PathSearch(benchmark::State& state) {
    RoadGraph graph(static_cast<int>(state.range(0)));
    PathFounder founder;
    founder.RefreshGraph(graph.points);
    auto expected = SearchAll<false>(founder, graph);
    auto referenceStart = Clock::now();
    // A second scan pass, timed by hand; the first one supplied the expected results and warmed
    // the caches.
    SearchAll<false>(founder, graph);
    double reference = std::chrono::duration<double>(Clock::now() - referenceStart).count();
    double total = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto found = SearchAll<true>(founder, graph);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        // Routes are compared pointer by pointer and distances exactly, so the two searches must
        // also settle ties between equally long routes alike. The comparison lies outside total
        // but inside the framework's own timing.
        if (found != expected) {
            state.SkipWithError("the heap search differs from the reference");
            break;
        }
    }
    state.counters["points"] = static_cast<double>(graph.points.size());
    // One scan pass over the mean heap pass: 0.5 s against 2 s for 100 iterations is 0.5 / 0.02 =
    // 25.
    if (state.iterations() > 0)
        state.counters["speedup_vs_reference"] =
            reference / (total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PathSearch)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One iteration is all 32 searches, so the reported time is per set of pairs and not per route.
void BM_PathSearchReference(benchmark::State& state) {
    RoadGraph graph(static_cast<int>(state.range(0)));
    PathFounder founder;
    founder.RefreshGraph(graph.points);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchAll<false>(founder, graph));
    state.counters["points"] = static_cast<double>(graph.points.size());
}
BENCHMARK(BM_PathSearchReference)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
// The scan at 20,000 points takes seconds per pass: one pass is enough.
BENCHMARK(BM_PathSearchReference)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The founder is kept between iterations, so from the second one on it is refreshed while already
// holding this graph.
void BM_RefreshGraph(benchmark::State& state) {
    RoadGraph graph(static_cast<int>(state.range(0)));
    PathFounder founder;
    for (auto _ : state) {
        founder.RefreshGraph(graph.points);
        benchmark::DoNotOptimize(founder.nodes.data());
    }
}
BENCHMARK(BM_RefreshGraph)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

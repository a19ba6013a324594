// Route search over a road grid: the heap search against the scanning reference.
#include "navigation/NavPoint.h"
#include "navigation/PathFounder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace Construction;

/// A square grid of roads driven both ways; the search runs corner to corner.
struct Grid {
    platform::World world;
    std::vector<NavPoint*> points;
    explicit Grid(int side) {
        platform::Log::SetConsole(false);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                auto* object = platform::GameObject::Create("P");
                object->transform()->SetPosition({x * 10.0f, 0, z * 10.0f});
                points.push_back(object->AddComponent<NavPoint>());
            }
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x) {
                NavPoint* point = points[static_cast<size_t>(z * side + x)];
                if (x + 1 < side)
                    point->navLinks.emplace_back(points[static_cast<size_t>(z * side + x + 1)]);
                if (x > 0)
                    point->navLinks.emplace_back(points[static_cast<size_t>(z * side + x - 1)]);
                if (z + 1 < side)
                    point->navLinks.emplace_back(points[static_cast<size_t>((z + 1) * side + x)]);
                if (z > 0)
                    point->navLinks.emplace_back(points[static_cast<size_t>((z - 1) * side + x)]);
            }
    }
};

template <bool UseHeap> void Search(benchmark::State& state) {
    int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    Grid grid(side);
    PathFounder founder;
    founder.RefreshGraph(grid.points);
    platform::Log::SetConsole(false);
    std::optional<std::vector<NavPoint*>> route;
    for (auto _ : state) {
        if constexpr (UseHeap)
            founder.FoundPath(grid.points.front(), grid.points.back(), route);
        else
            founder.FoundPathByScan(grid.points.front(), grid.points.back(), route);
        benchmark::DoNotOptimize(route);
    }
    state.counters["nodes"] = static_cast<double>(grid.points.size());
}

void BM_PathFounder_Heap(benchmark::State& state) { Search<true>(state); }
void BM_PathFounder_Scan(benchmark::State& state) { Search<false>(state); }
BENCHMARK(BM_PathFounder_Heap)->Arg(400)->Arg(2500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathFounder_Scan)->Arg(400)->Arg(2500)->Unit(benchmark::kMicrosecond);

} // namespace

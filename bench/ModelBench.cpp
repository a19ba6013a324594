// Machine model figures: the excavator's .glb read and turned into a template's objects.
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/model/ModelLoader.h"
#include "support/ShippedContent.h"

#include <benchmark/benchmark.h>

namespace bench {

using namespace platform;

/// Builds the objects of one model under a fresh root. Cold: the file is read and its meshes
/// made every time; cached: later instances share the first one's meshes.
void BuildExcavatorModel(benchmark::State& state, bool cold) {
    testing_support::UseShippedContent();
    World world;
    std::string error;
    if (!ModelLoader::Load("models/Excavator.glb", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        if (cold) ModelLoader::ClearCache();
        StagedTree tree;
        tree.objects.push_back(std::make_unique<GameObject>("Excavator"));
        tree.roots.push_back(tree.objects.back().get());
        auto failure = ModelLoader::Build("models/Excavator.glb", *tree.roots.front(), tree);
        if (failure) state.SkipWithError(failure->c_str());
        benchmark::DoNotOptimize(tree.objects.size());
    }
    state.counters["triangles"] = ModelLoader::Load("models/Excavator.glb")->triangleCount;
    ModelLoader::ClearCache();
}

void BM_LoadModel_Excavator(benchmark::State& state) { BuildExcavatorModel(state, state.range(0)); }
BENCHMARK(BM_LoadModel_Excavator)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// The whole excavator template (model, behaviours, colliders) instantiated into a world.
void BM_InstantiateExcavatorTemplate(benchmark::State& state) {
    testing_support::UseShippedContent();
    World world;
    Template* source = Resources::LoadTemplate("templates/cars/Excavator.json");
    if (!source) {
        state.SkipWithError("no excavator template");
        return;
    }
    for (auto _ : state) {
        LoadResult built = SceneLoader::BuildTemplate(*source);
        if (!built.ok()) state.SkipWithError(built.error.c_str());
        benchmark::DoNotOptimize(built.tree.objects.size());
    }
}
BENCHMARK(BM_InstantiateExcavatorTemplate)->Unit(benchmark::kMicrosecond);

} // namespace bench

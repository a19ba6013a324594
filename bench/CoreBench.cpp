// Engine core figures: behaviour dispatch per frame and template instantiation.
#include "platform/core/Behaviour.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <random>
#include <vector>

namespace bench {

using namespace platform;

/// The least a behaviour can do in Update.
class TrivialBehaviour : public Behaviour {
    GW_OBJECT(TrivialBehaviour, Behaviour)
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};
GW_REFLECT(TrivialBehaviour) {}

/// Template parts with references inside the tree.
class BenchPart : public Behaviour {
    GW_OBJECT(BenchPart, Behaviour)
public:
    float speed = 1;
    Ref<GameObject> target;
};
GW_REFLECT(BenchPart) {
    t.Field("speed", &BenchPart::speed);
    t.Field("target", &BenchPart::target);
}

class BenchLink : public Behaviour {
    GW_OBJECT(BenchLink, Behaviour)
public:
    Ref<BenchPart> part;
    Ref<Transform> anchor;
};
GW_REFLECT(BenchLink) {
    t.Field("part", &BenchLink::part);
    t.Field("anchor", &BenchLink::anchor);
}

struct Quiet {
    Quiet() { Log::SetConsole(false); }
};

/// Padding allocations between objects, so that they lie scattered in memory the way a
/// scene built over time leaves them.
std::vector<std::unique_ptr<char[]>> Scatter(std::mt19937& random) {
    std::vector<std::unique_ptr<char[]>> padding;
    padding.emplace_back(new char[64 + random() % 512]);
    return padding;
}

/// Reference: one plain virtual call per object over scattered objects.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainDerived final : PlainBase {
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_PlainVirtualCall(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(7);
    std::vector<std::unique_ptr<PlainDerived>> objects;
    std::vector<std::vector<std::unique_ptr<char[]>>> padding;
    for (int i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<PlainDerived>());
        padding.push_back(Scatter(random));
    }
    std::vector<PlainBase*> order;
    for (auto& object : objects)
        order.push_back(object.get());
    for (auto _ : state) {
        for (PlainBase* object : order)
            object->Update();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualCall)->Arg(10000);

void BM_UpdateDispatch(benchmark::State& state) {
    static Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    World world;
    std::mt19937 random(7);
    std::vector<std::vector<std::unique_ptr<char[]>>> padding;
    for (int i = 0; i < count; ++i) {
        GameObject::Create("Behaviour")->AddComponent<TrivialBehaviour>();
        padding.push_back(Scatter(random));
    }
    world.RunFrame(0.02f); // every behaviour starts
    for (auto _ : state) {
        world.RunUpdatePhase();
        benchmark::ClobberMemory();
    }
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

/// A whole frame (fixed step, Update, LateUpdate and the bookkeeping) over the same set.
void BM_FrameOfTrivialBehaviours(benchmark::State& state) {
    static Quiet quiet;
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i)
        GameObject::Create("Behaviour")->AddComponent<TrivialBehaviour>();
    for (auto _ : state)
        world.RunFrame(0.02f);
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfTrivialBehaviours)->Arg(10000);

/// A tree of `objects` objects, each with a BenchPart pointing at a neighbour and a BenchLink
/// pointing at its parent's part and transform.
Json MakeTemplate(int objects) {
    std::vector<Json> nodes(static_cast<size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        std::string id = "o" + std::to_string(i);
        int parent = i == 0 ? 0 : (i - 1) / 4;
        int neighbour = (i * 7 + 3) % objects;
        nodes[i] = {
            {"name", "Part" + std::to_string(i)},
            {"id", id},
            {"transform", {{"position", {i * 0.1, 0, 0}}}},
            {"components",
             {{{"type", "BenchPart"}, {"speed", i}, {"target", "#o" + std::to_string(neighbour)}},
              {{"type", "BenchLink"},
               {"part", "#o" + std::to_string(parent)},
               {"anchor", "#o" + std::to_string(parent)}}}},
            {"children", Json::array()}};
    }
    // Children are attached deepest first so that each node is complete when moved.
    for (int i = objects - 1; i > 0; --i) {
        int parent = (i - 1) / 4;
        nodes[parent]["children"].insert(nodes[parent]["children"].begin(), nodes[i]);
    }
    return nodes[0];
}

void BM_InstantiateTemplate(benchmark::State& state) {
    static Quiet quiet;
    const int objects = static_cast<int>(state.range(0));
    World world;
    Template source;
    source.path = "bench/template.json";
    source.data = std::make_shared<const Json>(MakeTemplate(objects));
    for (auto _ : state) {
        GameObject* copy = Instantiate(source);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        world.RunFrame(0); // compacts the object lists
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["components"] = objects * 2;
}
BENCHMARK(BM_InstantiateTemplate)->Arg(200)->Unit(benchmark::kMicrosecond);

/// Copying a live tree of the same shape.
void BM_CloneLiveTree(benchmark::State& state) {
    static Quiet quiet;
    const int objects = static_cast<int>(state.range(0));
    World world;
    Template source;
    source.path = "bench/template.json";
    source.data = std::make_shared<const Json>(MakeTemplate(objects));
    GameObject* original = Instantiate(source);
    for (auto _ : state) {
        GameObject* copy = Instantiate(*original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        world.RunFrame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneLiveTree)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace bench

// Crane figures: drawing the hoist cables of a frame, and one frame of the game while the
// wrecking ball swings through a brick block and its walls fall as loose bricks.
#include "BenchSupport.h"
#include "gui/GUIController.h"
#include "machines/common/Manipulator.h"
#include "machines/crane/CraneAutoController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "profile/CarsConfig.h"
#include "profile/DataFolder.h"
#include "support/FlatGround.h"
#include "support/ShippedContent.h"
#include "vehicles/CarController.h"
#include "zones/gDestroyObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60;

} // namespace

// Cables of many machines in one frame: each a two-point line from its top anchor to its hook,
// both under moving parents (the positions are worked out through the hierarchy every time).
static void BM_CableUpdate(benchmark::State& state) {
    platform::Log::SetConsole(false);
    platform::World world;
    const int count = static_cast<int>(state.range(0));
    struct Cable {
        platform::Transform* boom;
        platform::Transform* top;
        platform::Transform* hook;
        platform::LineRenderer* line;
    };
    std::vector<Cable> cables;
    for (int i = 0; i < count; ++i) {
        GameObject* machine = GameObject::Create("Crane");
        machine->transform()->SetPosition({static_cast<float>(i) * 12, 0, 0});
        platform::Transform* boom = GameObject::Create("Boom", machine->transform())->transform();
        boom->SetLocalPosition({0, 3, 0});
        platform::Transform* top = GameObject::Create("Sheave", boom)->transform();
        top->SetLocalPosition({10, 0, 0});
        platform::Transform* hook = GameObject::Create("Hook", top)->transform();
        hook->SetLocalPosition({0, -4, 0});
        cables.push_back({boom, top, hook, machine->AddComponent<platform::LineRenderer>()});
    }
    float angle = 0;
    for (auto _ : state) {
        angle += 0.5f; // every boom moves: no cached pose holds
        for (Cable& c : cables) {
            c.boom->SetLocalRotation(platform::Quaternion::Euler(0, 0, angle));
            Manipulator::UpdateCable(c.line, *c.top, *c.hook);
        }
        benchmark::DoNotOptimize(cables.back().line->GetPosition(1));
    }
    // Seconds per cable, shown with its SI prefix (n for nanoseconds).
    state.counters["per_cable"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CableUpdate)->Arg(64);

namespace {

/// A brick wall of `columns` × `rows` loose bricks shown when the ball hits it.
gDestroyObj* BrickWall(const Vector3& at, float yaw, int columns, int rows, float brick,
                       std::vector<platform::Rigidbody*>& bricks) {
    const float length = columns * brick, height = rows * brick;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(at + Vector3(0, height / 2, 0));
    wall->transform()->SetRotation(platform::Quaternion::Euler(0, yaw, 0));
    wall->AddComponent<platform::BoxCollider>()->size = {brick, height, length};
    auto* destructible = wall->AddComponent<gDestroyObj>();
    GameObject* rubble = GameObject::Create("Rubble");
    rubble->SetActive(false);
    rubble->transform()->SetPosition(at);
    rubble->transform()->SetRotation(platform::Quaternion::Euler(0, yaw, 0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            GameObject* piece = GameObject::Create("Brick", rubble->transform());
            piece->transform()->SetLocalPosition(
                {0, brick * (r + 0.5f), -length / 2 + brick * (c + 0.5f)});
            piece->transform()->SetLocalScale(Vector3(1, 1, 1) * (brick * 0.95f));
            piece->AddComponent<platform::BoxCollider>();
            auto* body = piece->AddComponent<platform::Rigidbody>();
            body->mass = 60;
            body->angularDrag = 0.3f;
            bricks.push_back(body);
        }
    destructible->buildingGarbage = rubble;
    return destructible;
}

} // namespace

// One frame of behaviours and physics (no drawing) in a scene of its own: the wrecking-ball
// crane on flat ground slews for six seconds, its ball swings through a block of four brick
// walls, 200 bricks fall and settle; then the frames go on until the rubble rests.
static void BM_GameFrame_Demolition(benchmark::State& state) {
    bench_support::GameBenchSetup setup;
    platform::World world;
    testing_support::FlatGround();
    GameObject::Create("GUIController")->AddComponent<GUIController>();
    auto* cars = GameObject::Create("CarController")->AddComponent<CarController>();
    std::string error;
    cars->carsConfig = platform::Resources::Load<CarsConfig>("config/cars.json", &error);
    if (!cars->carsConfig) {
        state.SkipWithError(("no cars configuration: " + error).c_str());
        return;
    }
    auto* spawn = GameObject::Create("Spawn");
    Car* car = cars->SpawnCar(CarType::CraneAutoWithSphere, spawn->transform());
    if (!car) {
        state.SkipWithError("no wrecking-ball crane");
        return;
    }
    for (int i = 0; i < 90; ++i)
        world.RunFrame(kFrame);
    cars->SetDrivingMode(DrivingMode::WorkMode, false);
    world.RunFrame(kFrame);

    auto* crane = car->GetComponent<CraneAutoController>();
    const Vector3 centre = crane->basePart->position();
    Vector3 reach = crane->physicHook->transform()->position() - centre;
    reach.y = 0;
    const float radius = reach.magnitude();
    std::vector<platform::Rigidbody*> bricks;
    std::vector<gDestroyObj*> walls;
    for (float degrees : {35.0f, 60.0f, 85.0f, 110.0f}) {
        const float a = degrees * 3.14159265f / 180;
        walls.push_back(
            BrickWall(centre + Vector3(radius * std::sin(a), -centre.y, radius * std::cos(a)),
                      degrees, 10, 5, 0.5f, bricks));
    }
    world.RunFrame(kFrame);

    std::vector<double> frameMs;
    int frame = 0;
    AxisRegistry::Joystick().SetAxis("CraneAutoHorizontal", 1);
    for (auto _ : state) {
        if (++frame == 360) AxisRegistry::Joystick().SetAxis("CraneAutoHorizontal", 0);
        auto begin = std::chrono::steady_clock::now();
        world.RunFrame(kFrame);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    AxisRegistry::Joystick().Clear();
    int knocked = 0;
    for (gDestroyObj* wall : walls)
        if (!wall->gameObject()->activeSelf()) ++knocked;
    int resting = 0;
    for (platform::Rigidbody* brick : bricks)
        if (brick->IsSleeping() || brick->velocity().magnitude() < 0.05f) ++resting;
    bench_support::ReportFrameTimes(state, frameMs);
    state.counters["walls_down"] = knocked;
    state.counters["bricks"] = static_cast<double>(bricks.size());
    state.counters["bricks_resting"] = resting;
}
// Fifteen seconds of frames: the swing, the falls and the settling.
BENCHMARK(BM_GameFrame_Demolition)->Iterations(900)->Unit(benchmark::kMillisecond);

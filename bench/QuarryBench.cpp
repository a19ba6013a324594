// One frame of the game scene at the quarry face: the bucket-wheel machine drives its running
// wheel into a deformable ore face while a dozer pushes into a deformable spoil heap beside it,
// every behaviour and the physics steps included, drawing left out. The current vehicle is the
// bucket-wheel machine for the first half of the frames and the dozer for the second (the
// wheel machine goes then, as at a vehicle change), so both tools cut and the change of vehicle
// is measured.
#include "BenchSupport.h"
#include "materials/scoops/KDMScoopControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/AxisRegistry.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "profile/DataFolder.h"
#include "support/ShippedContent.h"
#include "vehicles/CarController.h"
#include "zones/Deformable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace Construction;
using platform::AxisRegistry;
using platform::GameObject;
using platform::Vector3;

namespace {

constexpr float kFrame = 1.0f / 60;

/// A ground piece from the shipped meshes, with its two colliders, tagged as ground.
Deformable* GroundPiece(const char* name, const char* mesh, const Vector3& at, float magnifier) {
    auto* object = GameObject::Create(name);
    object->tag = "Ground";
    object->transform()->SetPosition(at);
    object->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Load(mesh));
    object->AddComponent<platform::MeshRenderer>();
    object->AddComponent<platform::MeshCollider>();
    object->AddComponent<platform::MeshCollider>();
    auto* piece = object->AddComponent<Deformable>();
    piece->_deformMagnifier = magnifier;
    piece->_restore = false;
    return piece;
}

GameObject* Vehicle(const char* type, const Vector3& at) {
    platform::Template* source =
        platform::Resources::LoadTemplate(std::string("templates/cars/") + type + ".json");
    return source ? platform::Instantiate(*source, at, platform::Quaternion::identity()) : nullptr;
}

} // namespace

static void BM_GameFrame_Quarry(benchmark::State& state) {
    bench_support::GameBenchSetup setup;
    platform::World world;
    if (!bench_support::StartGameScene(state, world, kFrame)) return;
    CarController* cars = CarController::Instance();
    // The flat yard by the origin: the face ahead of the wheel, the heap ahead of the dozer.
    Deformable* face = GroundPiece("OreFace", "meshes/OreFace.json", {0, 0, 4}, 6);
    Deformable* heap = GroundPiece("SpoilHeap", "meshes/SpoilHeap.json", {30, 0, -6}, 3);
    GameObject* wheelMachine = Vehicle("KruppDiggingMachine", {0, 0.3, -40});
    GameObject* dozer = Vehicle("DozerBig", {30, 0.3, -20});
    if (!cars || !wheelMachine || !dozer) {
        state.SkipWithError("the machines do not build");
        return;
    }
    cars->currentCar = wheelMachine->GetComponent<Car>();
    for (int i = 0; i < 120; ++i)
        world.RunFrame(kFrame); // settle on the ground
    auto* wheel = wheelMachine->GetComponentInChildren<KDMScoopControl>();
    // Switched on as ActivateScope does it: the wheel's own solid collider stands aside while
    // the buckets cut.
    if (wheel) wheel->ActivateScope();

    AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", 0.6f);

    std::vector<double> frameMs;
    const size_t frames = static_cast<size_t>(state.max_iterations);
    const Vector3 start = wheelMachine->transform()->position();
    float wheelTravel = 0;
    int faceCut = 0;
    // The work must really be done: vertices pushed in, counted before a vehicle change
    // (which resets the amounts, not the positions).
    auto pushed = [](Deformable* piece) {
        int count = 0;
        for (const platform::Color& c :
             piece->GetComponent<platform::MeshFilter>()->sharedMesh()->colors())
            count += c.a < 0.9f ? 1 : 0;
        return count;
    };
    for (auto _ : state) {
        // The wheel machine creeps up to the face, then slews its running wheel across it;
        // then the dozer's turn: its blade now counts for the ground, and it pushes into the
        // heap and backs off again.
        const size_t frame = frameMs.size();
        if (frame < frames / 2) {
            const bool creeping = frame < 360;
            AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", creeping ? 0.6f : 0);
            AxisRegistry::Joystick().SetAxis("KDMSlew",
                                             creeping ? 0 : ((frame / 240) % 2 ? 1.0f : -1.0f));
        } else {
            if (frame == frames / 2) {
                // A vehicle change as the game makes it: the old machine goes, the ground
                // takes the new one's tools.
                wheelTravel = (wheelMachine->transform()->position() - start).magnitude();
                faceCut = pushed(face);
                platform::Destroy(wheelMachine);
                cars->currentCar = dozer->GetComponent<Car>();
                AxisRegistry::Joystick().Clear();
            }
            const size_t own = frame - frames / 2;
            AxisRegistry::Virtual().SetAxis("ExcavatorMovingVertical", own < 600 ? 1.0f : -1.0f);
        }
        auto begin = std::chrono::steady_clock::now();
        world.RunFrame(kFrame);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count());
    }
    AxisRegistry::Virtual().Clear();
    AxisRegistry::Joystick().Clear();
    state.counters["face_cut"] = faceCut;
    state.counters["heap_pushed"] = pushed(heap);
    state.counters["wheel_machine_m"] = wheelTravel;
    if (faceCut == 0 || pushed(heap) == 0)
        state.SkipWithError("a machine did not deform its ground");
    // Each machine's share, to see which one costs what.
    const size_t half = frameMs.size() / 2;
    double wheelSum = 0, dozerSum = 0;
    for (size_t i = 0; i < frameMs.size(); ++i)
        (i < half ? wheelSum : dozerSum) += frameMs[i];
    state.counters["wheel_mean_ms"] = half ? wheelSum / static_cast<double>(half) : 0;
    state.counters["dozer_mean_ms"] =
        frameMs.size() > half ? dozerSum / static_cast<double>(frameMs.size() - half) : 0;
    bench_support::ReportFrameTimes(state, frameMs);
}
// Twenty seconds of each machine at work.
BENCHMARK(BM_GameFrame_Quarry)->Iterations(2400)->Unit(benchmark::kMillisecond);

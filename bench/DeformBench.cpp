// Ground pieces pushed in by blades: one frame of a large piece with four blades cutting near one
// corner (the grid that skips unreachable ground against the plain vertices × tools loop), and
// the rebuild of a piece's two mesh colliders after it moved.
#include "ground/Deformer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "vehicles/CarController.h"
#include "zones/DeformPass.h"
#include "zones/Deformable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace platform;
using namespace Construction;

namespace {

constexpr float kFrame = 1.0f / 60;

/// A square sheet of about `count` vertices, 0.32 m apart, rising gently towards its middle.
Mesh* Sheet(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    vertices.reserve(static_cast<size_t>(side) * side);
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            vertices.emplace_back(0.32f * x, 0.5f * std::sin(0.05f * x) * std::sin(0.05f * z),
                                  0.32f * z);
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    Mesh* mesh = Mesh::Create("Sheet");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color(0, 0, 0, 1)));
    mesh->RecalculateBounds();
    return mesh;
}

/// A dozer with four blade points near the sheet's corner, the sheet as a ground piece.
struct Quarry {
    std::unique_ptr<World> world = std::make_unique<World>();
    CarController* cars = nullptr;
    std::vector<Deformer*> blades;
    Deformable* ground = nullptr;
    Mesh* mesh = nullptr;
    int frame = 0;

    explicit Quarry(int count) {
        Log::SetConsole(false);
        cars = GameObject::Create("CarController")->AddComponent<CarController>();
        Car* car = GameObject::Create("Dozer")->AddComponent<Car>();
        for (int i = 0; i < 4; ++i) {
            auto* blade = GameObject::Create("Blade", car->transform())->AddComponent<Deformer>();
            blade->_spacing = 0.5f;
            blades.push_back(blade);
        }
        cars->currentCar = car;
        mesh = Sheet(count);
        auto* object = GameObject::Create("Ground");
        object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        object->AddComponent<MeshCollider>();
        object->AddComponent<MeshCollider>();
        ground = object->AddComponent<Deformable>();
        MoveBlades();
        ground->Deform(kFrame); // takes the vehicle and the base copy
    }
    ~Quarry() {
        world.reset();
        Mesh::Release(mesh);
    }

    /// The blade edge sweeps slowly back and forth across the corner.
    void MoveBlades() {
        const float sweep = 4 + 2 * std::sin(0.05f * static_cast<float>(frame++));
        for (size_t i = 0; i < blades.size(); ++i)
            blades[i]->transform()->SetPosition({sweep + 1.2f * static_cast<float>(i), 0.3f, 5});
    }

    /// The blades as the ground sees them (the piece sits at the origin unturned).
    std::vector<deform::Tool> Tools() const {
        std::vector<deform::Tool> tools;
        for (Deformer* blade : blades)
            tools.push_back({blade->transform()->position(), blade->Spacing(), true});
        return tools;
    }

    deform::Settings Settings() const {
        deform::Settings settings;
        settings.restore = ground->_restore;
        settings.orient = ground->_fixedNormalDir;
        settings.magnifier = ground->_deformMagnifier;
        settings.effectRange = ground->_effectRange;
        settings.minDistance = ground->_deformerMinDistance;
        settings.fadeSpeed = ground->fadeSpeed;
        settings.viewDistance = ground->viewDistance;
        return settings;
    }

    Mesh* shown() const { return ground->GetComponent<MeshFilter>()->sharedMesh(); }
};

/// The plain loop run beside the piece's own frames: the same positions, colours and box,
/// or the reason they differ.
std::string CompareWithPlainLoop(int count) {
    Quarry piece(count);
    Mesh* shown = piece.shown();
    std::vector<Vector3> positions = shown->vertices();
    std::vector<Color> colors = shown->colors();
    const std::vector<Vector3> normals = shown->normals();
    deform::Direction direction;
    direction.normals = normals;
    for (int frame = 0; frame < 90; ++frame) {
        piece.MoveBlades();
        const auto tools = piece.Tools();
        deform::PlainPass(piece.Settings(), tools, direction,
                          {piece.ground->_bVertices, positions, colors}, kFrame);
        piece.ground->Deform(kFrame);
    }
    for (size_t i = 0; i < positions.size(); ++i)
        if (!positions[i].Equals(shown->vertices()[i]) || colors[i].a != shown->colors()[i].a)
            return "vertex " + std::to_string(i) + " differs from the plain loop";
    Mesh* check = Mesh::Create("Check");
    check->SetVertices(positions);
    check->RecalculateBounds();
    const bool sameBox = check->bounds().min().Equals(shown->bounds().min()) &&
                         check->bounds().max().Equals(shown->bounds().max());
    Mesh::Release(check);
    if (!sameBox) return "the mesh box differs from the plain loop's";
    return {};
}

} // namespace

// One frame of the piece: the blades move, the piece finds their reach, fades and moves the
// vertices there, writes the mesh and hands the colliders the moved mesh.
static void BM_DeformPass(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (std::string why = CompareWithPlainLoop(count); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    Quarry piece(count);
    for (auto _ : state) {
        piece.MoveBlades();
        piece.ground->Deform(kFrame);
    }
    benchmark::DoNotOptimize(piece.shown()->vertices().data());
}
BENCHMARK(BM_DeformPass)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same frame as every vertex against every blade, written plainly, with the mesh's box
// recomputed from all vertices: the reference the grid must match.
static void BM_DeformPassBruteForce(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (std::string why = CompareWithPlainLoop(count); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    Quarry piece(count);
    Mesh* mesh = piece.shown();
    const std::vector<Vector3> normals = mesh->normals();
    deform::Direction direction;
    direction.normals = normals;
    for (auto _ : state) {
        piece.MoveBlades();
        const auto tools = piece.Tools();
        if (deform::PlainPass(piece.Settings(), tools, direction,
                              {piece.ground->_bVertices, mesh->EditVertices(), mesh->EditColors()},
                              kFrame)) {
            mesh->RecalculateBounds();
            mesh->Changed();
        }
    }
    benchmark::DoNotOptimize(mesh->vertices().data());
}
BENCHMARK(BM_DeformPassBruteForce)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A pushed-in piece's two triangle-mesh colliders taking the moved surface: the piece hands
// them the mesh again and the physics refits both trees in place at its next sync.
static void BM_DeformColliderRebuild(benchmark::State& state) {
    Quarry piece(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::For(*piece.world);
    physics.Sync();
    auto colliders = piece.ground->GetComponents<MeshCollider>();
    Mesh* mesh = piece.shown();
    for (auto _ : state) {
        state.PauseTiming();
        piece.MoveBlades();
        piece.ground->_updateCollider = false;
        piece.ground->Deform(kFrame);
        piece.ground->_updateCollider = true;
        state.ResumeTiming();
        for (MeshCollider* collider : colliders) {
            collider->SetSharedMesh(nullptr);
            collider->SetSharedMesh(mesh);
        }
        physics.Sync();
    }
    benchmark::DoNotOptimize(colliders[0]->bounds());
}
BENCHMARK(BM_DeformColliderRebuild)->Arg(4096)->Unit(benchmark::kMillisecond);

// Terrain digging as the game does it: one crater with its dug-ground paint, then what the next
// frame refreshes because of it (the height and paint chunks the crater touched, the collider).
#include "ground/TerrainDeformer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainChunkMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

/// The game map's terrain: 1024 m a side, 1025 height samples, 1024 paint cells, five layers.
struct MapTerrain {
    std::unique_ptr<World> world;
    std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>();
    Construction::TerrainDeformer* deformer = nullptr;
    PhysicsWorld* physics = nullptr;
    std::vector<Mesh*> chunkMeshes;
    std::vector<int> changed;
    uint64_t heightSeen = 0, alphaSeen = 0;
    std::vector<Vector3> positions, normals;

    MapTerrain() {
        Log::SetConsole(false);
        world = std::make_unique<World>();
        data->SetHeightmapResolution(1025);
        data->SetSize({1024, 60, 1024});
        data->SetAlphamapResolution(1024, 5);
        std::vector<float> heights(1025 * 1025, 0.2f);
        data->SetHeights(0, 0, 1025, 1025, heights.data());
        auto* object = GameObject::Create("Terrain");
        object->AddComponent<Terrain>()->SetTerrainData(data);
        object->AddComponent<TerrainCollider>();
        deformer = object->AddComponent<Construction::TerrainDeformer>();
        deformer->SeedRandom(3);
        world->RunFrame(0.02f); // the deformer's first frame saves the authored terrain
        physics = &PhysicsWorld::For(*world);
        for (int i = 0; i < data->chunkCount(); ++i) {
            chunkMeshes.push_back(Mesh::Create("chunk"));
            TerrainChunkMesh::Build(*data, i, *chunkMeshes.back());
        }
        data->CollectChangedHeightChunks(heightSeen, changed);
        data->CollectChangedAlphaChunks(alphaSeen, changed);
        changed.clear();
    }
    ~MapTerrain() {
        for (Mesh* mesh : chunkMeshes)
            Mesh::Release(mesh);
    }

    /// The refresh a frame makes after a dig: rebuilt vertices of the touched chunks and the
    /// collider's update in the physics step.
    void Refresh() {
        changed.clear();
        data->CollectChangedHeightChunks(heightSeen, changed);
        for (int chunk : changed) {
            TerrainChunkMesh::BuildVertices(*data, chunk, positions, normals);
            chunkMeshes[chunk]->SetVertices(positions);
            chunkMeshes[chunk]->SetNormals(normals);
        }
        changed.clear();
        data->CollectChangedAlphaChunks(alphaSeen, changed);
        benchmark::DoNotOptimize(changed.data());
        physics->Step(0.02f);
    }
};

} // namespace

static void BM_TerrainDestroy(benchmark::State& state) {
    MapTerrain map;
    float x = 300;
    for (auto _ : state) {
        map.deformer->DestroyTerrain({x, 12, 500}, 10, true);
        map.Refresh();
        x = x > 700 ? 300 : x + 13;
    }
}
BENCHMARK(BM_TerrainDestroy)->Unit(benchmark::kMicrosecond);

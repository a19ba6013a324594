// Physics figures: one fixed step of a building site through our layer and in plain Bullet,
// terrain digging against a full terrain rebuild, and mesh collider rebuilds.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Terrain.h"
#include "platform/mesh/TerrainChunkMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace bench {

using namespace platform;

/// Counts the trigger messages a zone receives (the dispatch is part of the measured step).
class ZoneCounter : public Behaviour {
    GW_OBJECT(ZoneCounter, Behaviour)
public:
    int entered = 0, stayed = 0, left = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
    void OnTriggerStay(Collider&) override { ++stayed; }
    void OnTriggerExit(Collider&) override { ++left; }
};
GW_REFLECT(ZoneCounter) {}

namespace {

// 513 samples a side make 512 cells, each 1000 / 512 = 1.95 m wide.
constexpr int kSiteResolution = 513;
constexpr float kSiteSize = 1000;
constexpr float kSiteHeight = 100;
constexpr float kCircleRadius = 40; ///< m, the vehicle drives around this circle

/// Gently rolling ground, normalised heights.
std::vector<float> SiteHeights(int resolution) {
    std::vector<float> heights(static_cast<size_t>(resolution) * resolution);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x)
            heights[static_cast<size_t>(z) * resolution + x] =
                0.1f + 0.002f * std::sin(static_cast<float>(x) * 0.05f) *
                           std::cos(static_cast<float>(z) * 0.05f);
    return heights;
}

struct BoxPlacement {
    Vector3 position, size;
};

/// 300 boxes off the vehicle's circle and 20 trigger zones on it.
void SitePlacements(std::vector<BoxPlacement>& boxes, std::vector<BoxPlacement>& zones) {
    // Both sites call this function, and the fixed seed gives them identical boxes and zones,
    // which keeps their step times comparable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-400, 400), extent(2, 5);
    while (boxes.size() < 300) {
        Vector3 at(spread(random), 0, spread(random));
        float fromCentre = std::sqrt(at.x * at.x + at.z * at.z);
        // Drops centres between 15 and 65 m from the origin, which keeps the 40 m circle clear of
        // boxes. Dropped draws are not counted, so the loop still ends with 300. Boxes are not
        // tested against each other and may overlap.
        if (std::abs(fromCentre - kCircleRadius) < 25) continue;
        Vector3 size(extent(random), extent(random), extent(random));
        // Puts the underside at 10 m, the mean ground height: a box 4 m high has its centre at 12
        // m.
        at.y = 10 + size.y * 0.5f;
        boxes.push_back({at, size});
    }
    for (int i = 0; i < 20; ++i) {
        // Steps of 18 degrees put the zones about 12.6 m apart along the circle. Being 6 m wide
        // they leave gaps, so a vehicle on the circle keeps entering and leaving them.
        float angle = 2 * 3.14159265f * static_cast<float>(i) / 20;
        zones.push_back(
            {{kCircleRadius * std::cos(angle), 11, kCircleRadius * std::sin(angle)}, {6, 4, 6}});
    }
}

struct OurSite {
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    Rigidbody* car = nullptr;

    OurSite() {
        Log::SetConsole(false);
        world = std::make_unique<World>();
        auto* ground = GameObject::Create("Ground");
        // Shifts the ground by half its size so that its middle lies at the origin, around which
        // the boxes, the zones and the circle are laid out.
        ground->transform()->SetPosition({-kSiteSize / 2, 0, -kSiteSize / 2});
        auto* terrain = ground->AddComponent<Terrain>();
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(kSiteResolution);
        data->SetSize({kSiteSize, kSiteHeight, kSiteSize});
        auto heights = SiteHeights(kSiteResolution);
        data->SetHeights(0, 0, kSiteResolution, kSiteResolution, heights.data());
        terrain->SetTerrainData(data);
        ground->AddComponent<TerrainCollider>();

        std::vector<BoxPlacement> boxes, zones;
        SitePlacements(boxes, zones);
        for (const auto& placement : boxes) {
            auto* box = GameObject::Create("Box");
            box->transform()->SetPosition(placement.position);
            box->AddComponent<BoxCollider>()->size = placement.size;
        }
        for (const auto& placement : zones) {
            auto* zone = GameObject::Create("Zone");
            zone->transform()->SetPosition(placement.position);
            auto* box = zone->AddComponent<BoxCollider>();
            box->size = placement.size;
            box->isTrigger = true;
            zone->AddComponent<ZoneCounter>();
        }

        auto* root = GameObject::Create("Car");
        root->transform()->SetPosition({kCircleRadius, 11.2f, 0});
        car = root->AddComponent<Rigidbody>();
        car->mass = 1500;
        car->drag = 0.5f;
        // The hull collider sits on a child object, 0.5 m above the body's origin. RawSite builds
        // the same arrangement with a compound shape and half extents of 0.9, 0.3 and 2 m.
        auto* hull = GameObject::Create("Hull", root->transform());
        hull->transform()->SetLocalPosition({0, 0.5f, 0});
        hull->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4};
        const float x[4] = {-0.9f, 0.9f, -0.9f, 0.9f}, z[4] = {1.4f, 1.4f, -1.4f, -1.4f};
        for (int i = 0; i < 4; ++i) {
            auto* wheelObject = GameObject::Create("Wheel", root->transform());
            wheelObject->transform()->SetLocalPosition({x[i], 0, z[i]});
            auto* wheel = wheelObject->AddComponent<WheelCollider>();
            wheel->radius = 0.4f;
            // At a radius of 0.4 m this torque is 300 / 0.4 = 750 N at the rim, the engine force
            // RawSite applies to each wheel.
            wheel->motorTorque = 300;
            // Only the front pair steers. With 2.8 m between the axles, 4 degrees gives a turning
            // radius of 2.8 / tan(4°) = 40 m, which is kCircleRadius. Changing the angle or the
            // wheel positions takes the car off the ring of zones.
            wheel->steerAngle = i < 2 ? -4.0f : 0.0f;
        }
        physics = &PhysicsWorld::For(*world);
        // Two simulated seconds, so that the car has dropped onto its wheels and is moving before
        // anything is measured. RawSite runs the same lead-in.
        for (int i = 0; i < 100; ++i)
            physics->Step(0.02f);
    }
};

/// The same per-step velocity loss as the body's drag of 0.5 / s at 50 steps per second.
float BulletDampingFor(float drag) { return 1.0f - std::pow(1.0f - drag * 0.02f, 50.0f); }

// Bullet keeps plain pointers to what it is given, so member order matters: the parts the world is
// built from come before it, and shapes come before the bodies that use them. Destruction runs the
// other way round.
struct RawSite {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // The heightfield shape reads this array in place and does not copy it, so the vector must
    // outlive the shape and must not be resized.
    std::vector<float> heights = SiteHeights(kSiteResolution);
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
    // Static rigid bodies: the vehicle's ray caster only stands on rigid bodies.
    std::unique_ptr<btRigidBody> terrain;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> objects;
    btBoxShape hullShape{btVector3(0.9f, 0.3f, 2)};
    btCompoundShape carShape;
    std::unique_ptr<btRigidBody> car;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    RawSite() {
        world.setGravity(btVector3(0, -9.81f, 0));
        terrainShape = std::make_unique<btHeightfieldTerrainShape>(
            kSiteResolution, kSiteResolution, heights.data(), 0.0f, 1.0f, 1, false);
        float cell = kSiteSize / (kSiteResolution - 1);
        terrainShape->setLocalScaling(btVector3(cell, kSiteHeight, cell));
        terrain = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, terrainShape.get()));
        // Bullet centres a heightfield on the middle of its given height range, here 0.5 of 100 m.
        // Raising the body by 50 m brings a sample of 0.1 back to 10 m, as in OurSite. In x and z
        // the shape is already centred on the origin.
        terrain->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, kSiteHeight / 2, 0)));
        world.addRigidBody(terrain.get());
        std::vector<BoxPlacement> boxes, zones;
        SitePlacements(boxes, zones);
        // Mass 0 makes the body static. The shape is held by a unique_ptr, so the address given to
        // the body stays valid when the shapes vector grows.
        auto add = [&](const BoxPlacement& placement, bool trigger) {
            // Bullet boxes take half extents, hence the halved sizes.
            shapes.push_back(std::make_unique<btBoxShape>(
                btVector3(placement.size.x / 2, placement.size.y / 2, placement.size.z / 2)));
            auto object = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shapes.back().get()));
            object->setWorldTransform(btTransform(
                btQuaternion::getIdentity(),
                btVector3(placement.position.x, placement.position.y, placement.position.z)));
            if (trigger) {
                // The zone still takes part in collision detection but pushes nothing away, which
                // matches a trigger collider.
                object->setCollisionFlags(object->getCollisionFlags() |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
                object->setActivationState(DISABLE_DEACTIVATION);
            }
            world.addRigidBody(object.get());
            objects.push_back(std::move(object));
        };
        for (const auto& placement : boxes)
            add(placement, false);
        for (const auto& placement : zones)
            add(placement, true);

        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)),
                               &hullShape);
        btVector3 inertia;
        carShape.calculateLocalInertia(1500, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &carShape, inertia);
        car = std::make_unique<btRigidBody>(info);
        car->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(kCircleRadius, 11.2f, 0)));
        // Keeps Bullet from putting the car to sleep, since a sleeping car would make the measured
        // steps cheaper.
        car->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(car.get());
        car->setDamping(BulletDampingFor(0.5f), 0.05f);
        tuning.m_suspensionStiffness = 20;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_maxSuspensionForce = 20000;
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, car.get(), raycaster.get());
        // Axis indices for right, up and forward: x, y and z. The wheel directions and axles below
        // are given in this frame.
        vehicle->setCoordinateSystem(0, 1, 2);
        // The world updates the vehicle within each stepSimulation from here on, so the vehicle
        // has to be removed before it is destroyed.
        world.addVehicle(vehicle.get());
        const float x[4] = {-0.9f, 0.9f, -0.9f, 0.9f}, z[4] = {1.4f, 1.4f, -1.4f, -1.4f};
        for (int i = 0; i < 4; ++i) {
            vehicle->addWheel(btVector3(x[i], 0, z[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              0.3f, 0.4f, tuning, i < 2);
            // The counterpart of OurSite's wheel settings: 300 N m / 0.4 m = 750 N on every wheel,
            // and -4 degrees = -0.07 rad on the front pair.
            vehicle->applyEngineForce(750, i);
            if (i < 2) vehicle->setSteeringValue(-0.07f, i);
        }
        // With zero substeps allowed, Bullet makes exactly one step of the time passed in, without
        // accumulating or interpolating. Each call therefore matches one Step(0.02f) of the other
        // site.
        for (int i = 0; i < 100; ++i)
            world.stepSimulation(0.02f, 0, 0.02f);
    }
    // The bodies and the vehicle are declared after the world and so are destroyed before it. They
    // are taken out here first, or the world's own destructor would walk over freed bodies.
    // Anything newly added to the world needs its removal here too.
    ~RawSite() {
        world.removeVehicle(vehicle.get());
        world.removeRigidBody(car.get());
        for (auto& object : objects)
            world.removeRigidBody(object.get());
        world.removeRigidBody(terrain.get());
    }
};

} // namespace

static void BM_PhysicsStep_Site(benchmark::State& state) {
    OurSite site;
    for (auto _ : state)
        site.physics->Step(0.02f);
    // The counters do not affect the timing. They show whether the car is driving on the ground at
    // a speed and height like those in the plain Bullet run, without which the two times cannot be
    // compared.
    state.counters["speed_m_s"] = site.car->velocity().magnitude();
    state.counters["height_m"] = site.car->transform()->position().y;
    state.counters["grounded"] = site.car->GetComponentInChildren<WheelCollider>()->isGrounded();
}
BENCHMARK(BM_PhysicsStep_Site)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    RawSite site;
    for (auto _ : state)
        site.world.stepSimulation(0.02f, 0, 0.02f);
    state.counters["speed_m_s"] = site.car->getLinearVelocity().length();
    state.counters["height_m"] = site.car->getWorldTransform().getOrigin().y();
    state.counters["grounded"] = site.vehicle->getWheelInfo(0).m_raycastInfo.m_isInContact;
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Unit(benchmark::kMicrosecond);

namespace {

// A terrain with its collider and one drawing mesh per chunk. Dig changes the heights, a physics
// step brings the collider up to date, and RefreshMeshes then rebuilds the vertices of the changed
// chunks.
struct DigSite {
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    std::shared_ptr<TerrainData> data;
    std::vector<Mesh*> chunkMeshes;
    // Scratch buffers shared by all chunk rebuilds, so that their memory is reused between chunks
    // and frames.
    std::vector<Vector3> positions, normals;
    uint64_t meshSeen = 0;
    std::vector<int> changed;

    explicit DigSite(int resolution) {
        Log::SetConsole(false);
        world = std::make_unique<World>();
        auto* ground = GameObject::Create("Ground");
        auto* terrain = ground->AddComponent<Terrain>();
        data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(resolution);
        data->SetSize({kSiteSize, kSiteHeight, kSiteSize});
        auto heights = SiteHeights(resolution);
        data->SetHeights(0, 0, resolution, resolution, heights.data());
        terrain->SetTerrainData(data);
        ground->AddComponent<TerrainCollider>();
        physics = &PhysicsWorld::For(*world);
        // A first step before measuring, so that setting up the new terrain collider is not
        // counted in the first timed pass.
        physics->Step(0.02f);
        for (int i = 0; i < data->chunkCount(); ++i) {
            chunkMeshes.push_back(Mesh::Create("chunk"));
            TerrainChunkMesh::Build(*data, i, *chunkMeshes.back());
        }
        // The meshes have just been built from these heights, so the changes recorded so far are
        // collected and thrown away. Otherwise the first RefreshMeshes would also rebuild chunks
        // the dig never touched.
        data->CollectChangedHeightChunks(meshSeen, changed);
        changed.clear();
    }
    ~DigSite() {
        // The meshes are released by hand, as the vector holds plain pointers. This body runs
        // before the members are destroyed, so the world still exists at that point.
        for (Mesh* mesh : chunkMeshes)
            Mesh::Release(mesh);
    }

    /// The crater of the terrain digging rule: a 10 m circle lowered by up to a third of its
    /// radius, falling off towards the rim.
    void Dig(float x, float z) {
        int res = data->heightmapResolution();
        Vector3 size = data->size();
        float crater = 10;
        // The crater's width in samples, rounded down: 10 m gives 10 samples at a resolution of
        // 1025, 5 at 513 and 2 at 257. The start is the sample under the centre less half of that,
        // so x = 300 at 1025 gives 307 - 5 = 302.
        int width = static_cast<int>(static_cast<float>(res) / size.x * crater);
        int half = width / 2;
        int startX = static_cast<int>(x / size.x * static_cast<float>(res)) - half;
        int startZ = static_cast<int>(z / size.z * static_cast<float>(res)) - half;
        // The rectangle is not clipped to the terrain here, so callers must keep the whole crater
        // inside it. The benchmark stays between 300 and 703 m in x and at 400 m in z.
        HeightRect heights = data->GetHeights(startX, startZ, width, width);
        // The 10 m are a diameter, so the radius is 5 m, and depth is that radius as a normalised
        // height: 5 / 100 = 0.05.
        float radius = crater * 0.5f, depth = radius / size.y;
        float perMetre = static_cast<float>(res) / size.x;
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < width; ++j) {
                float dx = static_cast<float>(j - half) / perMetre;
                float dz = static_cast<float>(i - half) / perMetre;
                float d = std::sqrt(dx * dx + dz * dz);
                if (d >= radius) continue;
                // The added 0.1 flattens the middle and leaves a small step at the rim. At the
                // centre m is capped at 1 and the ground drops 0.05 / 3, or 1.67 m; 2.5 m out m is
                // 0.6 and the drop is 1 m.
                float m = std::min(1.0f, (radius - d) / radius + 0.1f);
                // Rows run along z and columns along x. Heights stop at 0: with ground near 10 m,
                // about six digs at the same spot take its centre down to that floor.
                heights[i][j] = std::max(0.0f, heights[i][j] - depth * m / 3);
            }
        data->SetHeights(startX, startZ, heights);
    }

    /// What drawing does with the changed chunks: rebuild their vertices.
    void RefreshMeshes() {
        // Emptied first because the vector is reused from call to call. Only positions and normals
        // are replaced; the triangles set by TerrainChunkMesh::Build in the constructor stay.
        changed.clear();
        data->CollectChangedHeightChunks(meshSeen, changed);
        for (int chunk : changed) {
            TerrainChunkMesh::BuildVertices(*data, chunk, positions, normals);
            chunkMeshes[chunk]->SetVertices(positions);
            chunkMeshes[chunk]->SetNormals(normals);
        }
    }
};

} // namespace

static void BM_TerrainDig_10m(benchmark::State& state) {
    DigSite site(static_cast<int>(state.range(0)));
    float x = 300;
    for (auto _ : state) {
        site.Dig(x, 400);
        // Moves on 13 m, more than a crater's width, so neighbouring craters do not overlap. After
        // 703 it returns to 300, which makes 32 places dug in turn.
        x = x > 700 ? 300 : x + 13;
        site.physics->Step(0.02f); // the collider's refresh: wakes bodies over the crater
        site.RefreshMeshes();
    }
}
BENCHMARK(BM_TerrainDig_10m)->Arg(257)->Arg(513)->Arg(1025)->Unit(benchmark::kMicrosecond);

static void BM_TerrainFullRebuild(benchmark::State& state) {
    DigSite site(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        site.data->SetSize(site.data->size()); // a new structure: the heightfield is rebuilt
        site.physics->Step(0.02f);
        // Goes through all chunks directly instead of asking which ones changed, so this is the
        // full cost that the dig benchmark is compared with.
        for (int chunk = 0; chunk < site.data->chunkCount(); ++chunk) {
            TerrainChunkMesh::BuildVertices(*site.data, chunk, site.positions, site.normals);
            site.chunkMeshes[chunk]->SetVertices(site.positions);
            site.chunkMeshes[chunk]->SetNormals(site.normals);
        }
    }
}
BENCHMARK(BM_TerrainFullRebuild)->Arg(513)->Unit(benchmark::kMicrosecond);

static void BM_MeshColliderRebuild(benchmark::State& state) {
    Log::SetConsole(false);
    auto world = std::make_unique<World>();
    // Rounded down to a square grid: 4096 gives a side of 64, and so 63 * 63 * 2 = 7938 triangles.
    // A count that is not a square yields fewer vertices than asked for, which the vertices
    // counter shows.
    int side = static_cast<int>(std::sqrt(static_cast<double>(state.range(0))));
    Mesh* mesh = Mesh::Create("ground piece");
    std::vector<Vector3> vertices;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x)
            vertices.emplace_back(static_cast<float>(x), std::sin(static_cast<float>(x + z) * 0.3f),
                                  static_cast<float>(z));
    std::vector<int32_t> triangles;
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            // b is the vertex below a in the next row. Each cell becomes two triangles wound the
            // same way; with a side of 64 the first cell gives 0, 64, 65 and 0, 65, 1.
            int a = z * side + x, b = a + side;
            triangles.insert(triangles.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateBounds();
    auto* object = GameObject::Create("Ground piece");
    auto* collider = object->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    PhysicsWorld& physics = PhysicsWorld::For(*world);
    // Brings the new collider into the physics world before the loop, so that the loop measures
    // changes to an existing collider and not its creation.
    physics.Sync();
    // As a deformed ground piece does every frame: new vertex heights, then the mesh is set
    // on the collider again.
    bool newTriangles = state.range(1) != 0;
    float phase = 0;
    for (auto _ : state) {
        phase += 0.1f;
        // The moving phase gives every pass different heights while the vertex count stays the
        // same. i % side is the column, so these waves run along x only.
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i].y = std::sin(static_cast<float>(i % side) * 0.3f + phase);
        mesh->SetVertices(vertices);
        if (newTriangles) {
            // Swapping two indices makes the list differ from the previous pass while its size and
            // the vertices used stay the same. Only the first triangle's winding flips, and the
            // next pass flips it back.
            std::swap(triangles[0], triangles[1]);
            mesh->SetTriangles(triangles);
        }
        // The collider already holds this mesh, so it is cleared first to make the second call a
        // real change of mesh.
        collider->SetSharedMesh(nullptr);
        collider->SetSharedMesh(mesh);
        // Sync is called without a step, so no simulation time is mixed into the cost of updating
        // the collider.
        physics.Sync();
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
    Mesh::Release(mesh);
}
// Second argument 0: the same triangles (the tree is refitted); 1: new triangles (rebuilt).
BENCHMARK(BM_MeshColliderRebuild)->Args({4096, 0})->Args({4096, 1})->Unit(benchmark::kMicrosecond);

} // namespace bench

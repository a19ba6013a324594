// The Bullet shapes behind colliders: built from the collider settings and scale, refitted
// when a mesh only moved its vertices, and gathered into one compound per body.

#include "platform/core/Log.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/internal/BulletState.h"
#include "platform/physics/internal/PoseMath.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {

/// A static triangle mesh whose box can be set from known vertices: the shape's own
/// recomputation walks every triangle six times.
struct TriangleMeshShape : btBvhTriangleMeshShape {
    explicit TriangleMeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true) {
        // The tree quantises positions over this box with a unit to spare on each side; half
        // of that spare is still safe for a partial refit.
        const btVector3 spare(0.5f, 0.5f, 0.5f);
        // On one axis, a mesh box from 0 to 10 is quantised by Bullet over -1 to 11, and the
        // limits kept here are -0.5 to 10.5. RefitChanged tests later surfaces against them,
        // because a quantised node cannot hold a position outside the range of its tree.
        quantisedLow = m_localAabbMin - spare;
        quantisedHigh = m_localAabbMax + spare;
    }
    /// New vertex positions under the same triangles: the tree's boxes are refitted.
    void Refit(const btVector3& low, const btVector3& high, const btVector3& margin) {
        // A full refit resets the quantisation range around the box it is given and recomputes the
        // node boxes, leaving the tree's layout as it was. The kept limits have to move with it,
        // or the next RefitChanged would test against a range that the tree has stopped using.
        getOptimizedBvh()->refit(m_meshInterface, low - margin, high + margin);
        const btVector3 spare(0.5f, 0.5f, 0.5f);
        quantisedLow = low - margin - spare;
        quantisedHigh = high + margin + spare;
        m_localAabbMin = low;
        m_localAabbMax = high;
    }
    /// Only vertices inside changedLow..changedHigh (old and new places) moved: the parts of
    /// the tree that overlap that box are refitted, then the few nodes above them. A surface
    /// that left the quantised box gets a whole refit.
    void RefitChanged(const btVector3& changedLow, const btVector3& changedHigh,
                      const btVector3& low, const btVector3& high, const btVector3& margin) {
        const bool inside = low.x() >= quantisedLow.x() && low.y() >= quantisedLow.y() &&
                            low.z() >= quantisedLow.z() && high.x() <= quantisedHigh.x() &&
                            high.y() <= quantisedHigh.y() && high.z() <= quantisedHigh.z();
        btOptimizedBvh* tree = getOptimizedBvh();
        if (!inside || !tree->isQuantized()) {
            Refit(low, high, margin);
            return;
        }
        // The query is widened by the margin, then cut back to the range the tree can quantise. It
        // has to cover the old places too: subtrees are picked by their boxes from before the
        // move, so one whose vertices left its box would be missed if just the new places were
        // asked for.
        btVector3 queryLow = changedLow - margin, queryHigh = changedHigh + margin;
        queryLow.setMax(quantisedLow);
        queryHigh.setMin(quantisedHigh);
        tree->refitPartial(m_meshInterface, queryLow, queryHigh);
        RefitNodesAboveSubtrees(*tree);
        m_localAabbMin = low;
        m_localAabbMax = high;
    }

    btVector3 quantisedLow, quantisedHigh;

private:
    // The partial refit renews whole subtrees; the nodes above them keep their old boxes,
    // which a surface that rose again would poke out of. They are few: renew them all.
    void RefitNodesAboveSubtrees(btOptimizedBvh& tree) {
        QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
        if (nodes.size() == 0) return;
        // Filled on the first partial refit and reused afterwards, since refits change boxes and
        // not the order of the nodes. RefitNode stops at a flagged node, because the boxes from
        // there down are refitPartial's work.
        if (subtreeRoot_.empty()) {
            subtreeRoot_.assign(static_cast<size_t>(nodes.size()), 0);
            BvhSubtreeInfoArray& subtrees = tree.getSubtreeInfoArray();
            for (int i = 0; i < subtrees.size(); ++i)
                subtreeRoot_[static_cast<size_t>(subtrees[i].m_rootNodeIndex)] = 1;
        }
        RefitNode(nodes, 0);
    }
    void RefitNode(QuantizedNodeArray& nodes, int index) {
        btQuantizedBvhNode& node = nodes[index];
        if (node.isLeafNode() || subtreeRoot_[static_cast<size_t>(index)]) return;
        // Nodes lie in depth-first order: the left child follows its parent, and the right child
        // comes after the whole left subtree, whose node count is its escape index. For a parent
        // at 0, a leaf on the left puts the right child at 2, and a left subtree of 5 nodes puts
        // it at 6.
        const int left = index + 1;
        const int right = left + (nodes[left].isLeafNode() ? 1 : nodes[left].getEscapeIndex());
        RefitNode(nodes, left);
        RefitNode(nodes, right);
        for (int axis = 0; axis < 3; ++axis) {
            node.m_quantizedAabbMin[axis] = std::min(nodes[left].m_quantizedAabbMin[axis],
                                                     nodes[right].m_quantizedAabbMin[axis]);
            node.m_quantizedAabbMax[axis] = std::max(nodes[left].m_quantizedAabbMax[axis],
                                                     nodes[right].m_quantizedAabbMax[axis]);
        }
    }
    std::vector<uint8_t> subtreeRoot_;
};

} // namespace

// Packs what a primitive's shape depends on into one array, so that a change shows in a single
// comparison. Slots that a kind does not use stay zero. A sphere with centre (0, 1, 0) and radius
// 0.5 under scale (2, 2, 2) gives 0, 1, 0, 0.5, 0, 0, 2, 2.
std::array<float, 8> PrimitiveParams(const ColliderState& state, const Vector3& scale) {
    std::array<float, 8> params{};
    const Collider& collider = *state.collider;
    switch (state.kind) {
    case ColliderKind::Box: {
        auto& box = static_cast<const BoxCollider&>(collider);
        params = {box.center.x, box.center.y, box.center.z, box.size.x, box.size.y, box.size.z};
        break;
    }
    case ColliderKind::Sphere: {
        auto& sphere = static_cast<const SphereCollider&>(collider);
        params = {sphere.center.x, sphere.center.y, sphere.center.z, sphere.radius};
        break;
    }
    case ColliderKind::Capsule: {
        auto& capsule = static_cast<const CapsuleCollider&>(collider);
        params = {capsule.center.x, capsule.center.y, capsule.center.z,
                  capsule.radius,   capsule.height,   static_cast<float>(capsule.direction)};
        break;
    }
    default:
        break;
    }
    // Set after the switch, because the assignments there replace the whole array and would zero
    // these slots. The z scale has no slot left and is compared in ReadShapeSource.
    params[6] = scale.x;
    params[7] = scale.y;
    return params;
}

// -----------------------------------------------------------------------------------------
// Shapes

/// What a collider's shape is built from: when none of it changed, the shape stays.
struct ShapeSource {
    std::array<float, 8> params{};
    bool convex = false;
    bool scaleZChanged = false; ///< the z scale is compared through the last pose
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    const TerrainData* terrain = nullptr;
    uint64_t terrainStructure = 0;
};

namespace {

/// A newly built shape, or why there is none.
struct BuiltShape {
    // Built carries a new shape. Refused means bad settings, and the previous shape stays. Cleared
    // means there is nothing to build from, and the builder has already dropped the shape held in
    // the state. Unchanged leaves the state's shape alone.
    enum Outcome { Built, Refused, Cleared, Unchanged } outcome = Built;
    std::unique_ptr<btCollisionShape> shape;
    Vector3 localCenter;
    float volume = 0;
    std::string why; ///< for Refused
};

BuiltShape Refused(const std::string& why) {
    BuiltShape built;
    built.outcome = BuiltShape::Refused;
    built.why = why;
    return built;
}

BuiltShape Outcome(BuiltShape::Outcome outcome) {
    BuiltShape built;
    built.outcome = outcome;
    return built;
}

ShapeSource ReadShapeSource(const ColliderState& state, const Vector3& scale) {
    ShapeSource source;
    source.params = PrimitiveParams(state, scale);
    source.scaleZChanged = scale.z != state.scale.z;
    if (state.kind == ColliderKind::Mesh) {
        auto& meshCollider = static_cast<const MeshCollider&>(*state.collider);
        // Bullet's triangle mesh shape is not meant for bodies that move under forces, so a solid
        // part of a dynamic body becomes a hull even if the collider does not ask for one.
        // Switching the body between kinematic and dynamic can therefore call for a new shape.
        source.convex =
            meshCollider.convex || (state.body && !state.body->kinematic && !state.trigger);
        source.mesh = meshCollider.MeshInUse();
        source.meshVersion = source.mesh ? source.mesh->version() : 0;
    } else if (state.kind == ColliderKind::Terrain) {
        source.terrain = static_cast<const TerrainCollider&>(*state.collider).terrainData().get();
        source.terrainStructure = source.terrain ? source.terrain->structureVersion() : 0;
    }
    return source;
}

/// True when the shape was built from this source, or when this source was refused already.
bool ShapeUnchanged(const ColliderState& state, const ShapeSource& source) {
    bool sameData = source.params == state.params && !source.scaleZChanged &&
                    source.mesh == state.meshSeen && source.meshVersion == state.meshVersion &&
                    !state.meshReset && source.terrain == state.terrainSeen &&
                    source.terrainStructure == state.terrainStructure;
    if (!sameData) return false;
    return (state.shape && source.convex == state.builtAsConvex) || state.shapeFailed;
}

void RememberSource(ColliderState& state, const ShapeSource& source, const Vector3& scale) {
    state.params = source.params;
    // The x and y scales travel inside params, so z alone is stored here. SyncColliderPose writes
    // the full scale later, but just when the pose changed; without this line a new z scale on a
    // resting collider would look like a change on each pass.
    state.scale.z = scale.z;
    state.builtAsConvex = source.convex;
    state.meshSeen = source.mesh;
    state.meshVersion = source.meshVersion;
    state.meshReset = false;
    state.terrainSeen = source.terrain;
    state.terrainStructure = source.terrainStructure;
}

/// Writes the mesh's scaled vertices into the state's copy; `low` and `high` get their box.
void CopyScaledVertices(ColliderState& state, const Mesh& mesh, const Vector3& scale,
                        btVector3& low, btVector3& high) {
    low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    high = -low;
    const auto& vertices = mesh.vertices();
    state.meshVertices.resize(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 v = Vector3::Scale(vertices[i], scale);
        state.meshVertices[3 * i] = v.x;
        state.meshVertices[3 * i + 1] = v.y;
        state.meshVertices[3 * i + 2] = v.z;
        low.setMin(ToBt(v));
        high.setMax(ToBt(v));
    }
}

BuiltShape BuildBox(const BoxCollider& box, const Vector3& absScale) {
    // Bullet wants half extents. Size (2, 1, -1) under scale (1, 2, 1) gives half (1, 1, 0.5) and
    // a volume of 8 × 0.5 = 4; the signs of size and scale are dropped.
    Vector3 half = Vector3::Scale(Abs(box.size), absScale) * 0.5f;
    // The negated comparison also catches NaN, which fails any test against zero. The scale is
    // already inside half, so a zero scale on one axis is refused like a zero size.
    if (!Finite(box.size) || !Finite(box.center) || !(half.x > 0 && half.y > 0 && half.z > 0))
        return Refused("box size must be positive on every axis; size refused");
    BuiltShape built;
    built.shape = std::make_unique<btBoxShape>(ToBt(half));
    built.localCenter = box.center;
    built.volume = 8 * half.x * half.y * half.z;
    return built;
}

BuiltShape BuildSphere(const SphereCollider& sphere, const Vector3& absScale) {
    // A sphere cannot follow an uneven scale, so the largest axis wins: radius 0.5 under scale (1,
    // 3, 2) becomes 1.5, with a volume of about 14.14.
    float radius = std::fabs(sphere.radius) * std::max({absScale.x, absScale.y, absScale.z});
    if (!std::isfinite(radius) || !(radius > 0) || !Finite(sphere.center))
        return Refused("sphere radius must be positive; refused");
    BuiltShape built;
    built.shape = std::make_unique<btSphereShape>(radius);
    built.localCenter = sphere.center;
    built.volume = 4.18879f * radius * radius * radius;
    return built;
}

BuiltShape BuildCapsule(const CapsuleCollider& capsule, const Vector3& absScale) {
    // An out-of-range direction is pulled to the nearest axis, so 5 acts as 2, the z axis. The
    // height takes the scale of that axis, the radius the larger scale of the other two.
    int axis = std::clamp(capsule.direction, 0, 2);
    float axisScale = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
    float radialScale = axis == 0   ? std::max(absScale.y, absScale.z)
                        : axis == 1 ? std::max(absScale.x, absScale.z)
                                    : std::max(absScale.x, absScale.y);
    float radius = std::fabs(capsule.radius) * radialScale;
    float height = std::fabs(capsule.height) * axisScale;
    if (!std::isfinite(radius) || !std::isfinite(height) || !(radius > 0) ||
        !Finite(capsule.center))
        return Refused("capsule radius must be positive; refused");
    // The height runs from tip to tip, while Bullet takes the distance between the cap centres.
    // Radius 0.5 and height 2 leave a cylinder of 1; height 0.5 would give -0.5 and is held at 0,
    // which leaves a sphere of the given radius.
    float cylinder = std::max(0.0f, height - 2 * radius);
    BuiltShape built;
    if (axis == 0)
        built.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    else if (axis == 1)
        built.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    else
        built.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    built.localCenter = capsule.center;
    built.volume = 3.14159f * radius * radius * (cylinder + 1.33333f * radius);
    return built;
}

BuiltShape BuildMesh(ColliderState& state, const ShapeSource& source, const Vector3& scale) {
    const Mesh* mesh = source.mesh;
    if (!mesh || mesh->triangles().size() < 3 || mesh->vertexCount() < 3) {
        state.shape.reset();
        state.meshArray.reset();
        state.shapeFailed = false;
        return Outcome(BuiltShape::Cleared); // no mesh: no shape until one is set
    }
    const auto& vertices = mesh->vertices();
    BuiltShape built;
    if (source.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the hull's box until recalcLocalAabb, so it is computed once and
        // not again for each point.
        for (const Vector3& v : vertices)
            hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        if (vertices.size() > 64) hull->optimizeConvexHull();
        built.shape = std::move(hull);
    } else {
        btVector3 low, high;
        CopyScaledVertices(state, *mesh, scale, low, high);
        state.meshIndices.assign(mesh->triangles().begin(), mesh->triangles().end());
        // Bullet keeps a pointer to the arrays: the old shape goes before they change.
        state.shape.reset();
        // The array stores pointers into meshIndices and meshVertices, not copies, so both vectors
        // must keep their storage while the shape lives. That is why RefitMesh writes vertices in
        // place and insists on an equal count.
        state.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(state.meshIndices.size() / 3), state.meshIndices.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
            state.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        built.shape = std::make_unique<TriangleMeshShape>(state.meshArray.get());
    }
    built.localCenter = mesh->bounds().center;
    // This is the volume of the mesh's bounding box, not of the mesh itself; RebuildCompound uses
    // it as the weight of this part in the centre of mass.
    Vector3 size = Vector3::Scale(mesh->bounds().size(), Abs(scale));
    built.volume = size.x * size.y * size.z;
    return built;
}

BuiltShape BuildTerrain(ColliderState& state, const ShapeSource& source) {
    const TerrainData* terrain = source.terrain;
    if (!terrain) {
        state.shape.reset();
        return Outcome(BuiltShape::Cleared);
    }
    int res = terrain->heightmapResolution();
    Vector3 size = terrain->size();
    // Heights are normalised 0..1, so the field's range is fixed: digs and raises write
    // into the same array in place and never need a new shape.
    auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, terrain->heightsData(), 0.0f,
                                                             1.0f, 1, false);
    // A row of res samples spans res - 1 cells: 129 samples over 256 units lie 2 units apart. The
    // y scale turns the 0..1 heights into world height. The resolution must be at least 2.
    field->setLocalScaling(btVector3(size.x / static_cast<float>(res - 1), size.y,
                                     size.z / static_cast<float>(res - 1)));
    BuiltShape built;
    built.shape = std::move(field);
    // Heights up to this serial belong to the new shape, so WakeTerrainChanges reacts to later
    // ones. The hold below keeps the data alive, because Bullet reads the height array in place.
    state.terrainHeightsSeen = terrain->heightSerial();
    state.terrainHold = static_cast<TerrainCollider&>(*state.collider).terrainData();
    return built;
}

BuiltShape BuildShape(ColliderState& state, const ShapeSource& source, const Vector3& scale) {
    const Collider& collider = *state.collider;
    switch (state.kind) {
    case ColliderKind::Box:
        return BuildBox(static_cast<const BoxCollider&>(collider), Abs(scale));
    case ColliderKind::Sphere:
        return BuildSphere(static_cast<const SphereCollider&>(collider), Abs(scale));
    case ColliderKind::Capsule:
        return BuildCapsule(static_cast<const CapsuleCollider&>(collider), Abs(scale));
    case ColliderKind::Mesh:
        return BuildMesh(state, source, scale);
    case ColliderKind::Terrain:
        return BuildTerrain(state, source);
    case ColliderKind::Wheel:
        break;
    }
    return Outcome(BuiltShape::Unchanged);
}

} // namespace

// Returns true when the shape was replaced or dropped, which tells SyncColliderPose to attach it
// again or to have the compound rebuilt. A refitted mesh gives false, since its shape object is
// the same one. RefitMesh must run before RememberSource, because it compares the source with the
// values of the last build. Remembering before building records a refused source as well, so that
// ShapeUnchanged can skip it next time.
bool PhysicsWorld::Impl::UpdateShape(ColliderState& state, const Vector3& scale) {
    ShapeSource source = ReadShapeSource(state, scale);
    if (ShapeUnchanged(state, source)) return false;
    if (RefitMesh(state, source, scale)) return false;
    RememberSource(state, source, scale);
    BuiltShape built = BuildShape(state, source, scale);
    switch (built.outcome) {
    case BuiltShape::Refused:
        if (!state.shapeFailed)
            Log::Warning(state.collider->GetType().name + " " + state.collider->GetName() + ": " +
                         built.why);
        state.shapeFailed = true;
        return false; // keep the previous shape, if any
    case BuiltShape::Cleared:
        return true;
    case BuiltShape::Unchanged:
        return false;
    case BuiltShape::Built:
        break;
    }
    if (state.object && state.inWorld) RemoveFromWorld(state);
    state.shape = std::move(built.shape);
    state.localCenterOfShape = built.localCenter;
    // Primitive shapes sit at their scaled centre in the collider's frame.
    state.shapeOffset = state.kind == ColliderKind::Mesh || state.kind == ColliderKind::Terrain
                            ? Vector3()
                            : Vector3::Scale(built.localCenter, scale);
    state.volume = built.volume;
    state.shapeFailed = false;
    return true;
}

// A mesh whose vertices moved but whose triangles stayed (ground being pushed in) keeps its
// tree: refitting the boxes is far cheaper than building a new one. True when it was refitted.
bool PhysicsWorld::Impl::RefitMesh(ColliderState& state, const ShapeSource& source,
                                   const Vector3& scale) {
    const Mesh* mesh = source.mesh;
    // The code below leans on these tests: the shape must be a TriangleMeshShape for the cast, the
    // vertex count must match for the writes in place, and settings and scale must be equal for
    // old and new positions to compare. Equal indices mean the tree's layout still fits. The old
    // convex flag matters because meshArray can remain from an earlier triangle mesh after a hull
    // took its place.
    if (state.kind != ColliderKind::Mesh || source.convex || state.builtAsConvex || !mesh ||
        mesh != state.meshSeen || !state.shape || !state.meshArray ||
        source.params != state.params || source.scaleZChanged ||
        mesh->vertexCount() * 3 != static_cast<int>(state.meshVertices.size()) ||
        !std::equal(mesh->triangles().begin(), mesh->triangles().end(), state.meshIndices.begin(),
                    state.meshIndices.end()))
        return false;
    // The new positions, the box around them and the box around what moved (old and new).
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    btVector3 changedLow = low, changedHigh = high;
    bool moved = false;
    const auto& vertices = mesh->vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const btVector3 v = ToBt(Vector3::Scale(vertices[i], scale));
        btScalar* kept = &state.meshVertices[3 * i];
        const btVector3 old(kept[0], kept[1], kept[2]);
        if (old != v) {
            moved = true;
            // Both places go into the box: a vertex pushed from y = 0 to y = -0.2 makes it span
            // -0.2 to 0, which the margin later widens to -0.21 to 0.01.
            changedLow.setMin(old);
            changedLow.setMin(v);
            changedHigh.setMax(old);
            changedHigh.setMax(v);
            kept[0] = v.x();
            kept[1] = v.y();
            kept[2] = v.z();
        }
        low.setMin(v);
        high.setMax(v);
    }
    // After a refit UpdateShape returns before RememberSource, so the version is recorded here;
    // otherwise this comparison of vertices would run again on each pass.
    state.meshVersion = source.meshVersion;
    state.meshReset = false;
    if (!moved) return true; // new colours or a mesh set again: the surface is the same
    auto* triangles = static_cast<TriangleMeshShape*>(state.shape.get());
    btVector3 margin(0.01f, 0.01f, 0.01f);
    triangles->RefitChanged(changedLow, changedHigh, low, high, margin);
    if (state.object && state.inWorld) {
        world->updateSingleAabb(state.object.get());
        // Contacts cached against the old surface would otherwise look valid.
        if (btBroadphaseProxy* proxy = state.object->getBroadphaseHandle())
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    } else if (state.body) {
        // The compound keeps a box of its own for this child, which is out of date once the
        // surface moved. The rebuild at the end of SyncIn renews it.
        state.body->compoundDirty = true;
    }
    return true;
}

// Gathers the body's solid parts into a new compound around its centre of mass. The body is taken
// out of the world first and put back at the end, so that Bullet does not work with it while
// shape, mass and pose disagree. The parts' poses must be current, which is why SyncIn does this
// last.
void PhysicsWorld::Impl::RebuildCompound(BodyState& state) {
    state.compoundDirty = false;
    RemoveFromWorld(state);
    Rigidbody& rb = *state.rigidbody;
    // Parts without a usable shape are left out; child indices follow the kept list.
    std::vector<ColliderState*> kept;
    for (ColliderState* part : state.solids)
        if (part->shape)
            kept.push_back(part);
        else
            part->childIndex = -1;
    state.solids = kept;
    if (rb.automaticCenterOfMass) {
        Vector3 sum;
        float volume = 0;
        for (ColliderState* part : state.solids) {
            // The position of a solid part is relative to the body, so the sum is in the body's
            // frame. A mesh has a zero shapeOffset, so its centre is taken from the scaled centre
            // of its bounds.
            Vector3 centre = part->position + part->rotation * part->shapeOffset;
            if (part->kind == ColliderKind::Mesh)
                centre = part->position +
                         part->rotation * Vector3::Scale(part->localCenterOfShape, part->scale);
            sum += centre * part->volume;
            volume += part->volume;
        }
        // A mean weighted by volume: parts of volume 1 at x = 0 and volume 3 at x = 4 put the
        // centre at x = 3. Without any volume the body's own origin is used.
        state.com = volume > 0 ? sum / volume : Vector3();
        rb.centerOfMass = state.com;
    } else {
        state.com = rb.centerOfMass;
    }
    state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.solids.size()));
    for (size_t i = 0; i < state.solids.size(); ++i) {
        ColliderState* part = state.solids[i];
        // Bullet takes a body's origin as its centre of mass, so the children are shifted back by
        // com. BodyTransform adds it again, and the parts end up where the scene has them.
        btTransform local(ToBt(part->rotation),
                          ToBt(part->position + part->rotation * part->shapeOffset - state.com));
        state.compound->addChildShape(local, part->shape.get());
        part->childIndex = static_cast<int>(i);
    }
    btRigidBody& body = *state.body;
    body.setCollisionShape(state.solids.empty()
                               ? static_cast<btCollisionShape*>(state.placeholder.get())
                               : static_cast<btCollisionShape*>(state.compound.get()));
    // A new centre of mass moves Bullet's origin although the scene's pose is the same. The
    // interpolation pose and the motion state are set with it, so that the shift is not taken for
    // motion.
    btTransform pose = BodyTransform(state, state.position, state.rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (state.motion) state.motion->m_graphicsWorldTrans = pose;
    // A kinematic body keeps the zero mass that ConfigureBody gave it. For the others the inertia
    // depends on the new shape, so it is computed after setCollisionShape. A negative state.mass
    // is a marker from ConfigureBody, and 1 is used in its place.
    if (!state.kinematic) {
        btVector3 inertia(0, 0, 0);
        float mass = state.mass > 0 ? state.mass : 1.0f;
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.activate(true);
    }
    AddToWorld(state);
}

} // namespace platform

#pragma once

// Private to the physics module: the Bullet objects behind bodies and colliders. Nothing
// outside src/platform/physics includes this file.

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Mesh;
class Rigidbody;
class TerrainData;
class Transform;
class WheelCollider;
struct BodyState;
struct ShapeSource;
struct WheelGround;
class RopeJoint;

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// What a Bullet collision object stands for (its user pointer).
struct ObjectOwner {
    BodyState* body = nullptr;                ///< the body it is or follows
    struct ColliderState* collider = nullptr; ///< set for objects of a single collider
};

/// Broadphase groups: only pairs in which one side belongs to a body are ever tested.
enum CollisionGroup : int {
    kStaticSolid = 1,
    kStaticTrigger = 2,
    kBodySolid = 4,
    kBodyTrigger = 8,
    kQuery = 16,
};

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Terrain, Wheel };

struct ColliderState {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    uint64_t id = 0;
    ColliderKind kind = ColliderKind::Box;
    bool registered = true;

    std::unique_ptr<btCollisionShape> shape;
    // Mesh shapes: copies of the data Bullet reads, owned with the shape.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;

    std::unique_ptr<btCollisionObject> object; ///< own object: static solid or trigger
    ObjectOwner owner;
    bool inWorld = false;

    BodyState* body = nullptr; ///< the body it belongs to, if any
    bool trigger = false;      ///< trigger flag the placement was made with
    int childIndex = -1;       ///< in the body's compound

    // Last pose read from the transform (world, or relative to the body for compound parts).
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    bool posed = false;
    Transform* parentSeen = nullptr;

    // Shape parameters the current shape was built from.
    std::array<float, 8> params{};
    bool builtAsConvex = false;
    const Mesh* meshSeen = nullptr;
    uint64_t meshVersion = 0;
    bool meshReset = false; ///< a mesh was set again: rebuild even if unchanged
    const TerrainData* terrainSeen = nullptr;
    std::shared_ptr<TerrainData> terrainHold; ///< keeps the heights the shape reads alive
    uint64_t terrainStructure = 0;
    uint64_t terrainHeightsSeen = 0;
    bool shapeFailed = false;   ///< the last parameters were refused (warned once)
    Vector3 localCenterOfShape; ///< for the automatic centre of mass
    Vector3 shapeOffset;        ///< scaled centre of the shape in the collider's frame
    float volume = 0;
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder; ///< shape of a body without solid colliders
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    ObjectOwner owner;
    bool inWorld = false;

    std::vector<ColliderState*> solids; ///< compound children, in child order
    std::vector<WheelCollider*> wheels;
    bool compoundDirty = true;

    // Pose last written to (or read from) the transform.
    Vector3 position;
    Quaternion rotation;
    bool posed = false;
    Transform* parentSeen = nullptr;
    Vector3 com; ///< local centre of mass in use

    // Settings the Bullet body was configured with.
    bool kinematic = false;
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, freezeRotation = false;

    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 force, torque;  ///< accumulated for the next step (world)
    Vector3 velocityBefore; ///< linear velocity at the start of the last step
};

/// One rope: a point-to-point link between the hanging body and a hidden kinematic point
/// that follows the rope's anchor (it collides with nothing).
struct RopeState {
    RopeJoint* joint = nullptr;
    Ref<RopeJoint> ref;
    BodyState* hanging = nullptr; ///< the body the link holds, while it holds one
    std::unique_ptr<btSphereShape> anchorShape;
    std::unique_ptr<btRigidBody> anchorBody;
    std::unique_ptr<btPoint2PointConstraint> link;
    bool anchorInWorld = false;
    Vector3 lastAnchor; ///< anchor position at the previous step
    bool hasLastAnchor = false;
    float linkLength = -1;   ///< length the link's pivot was set for
    Vector3 directionInLoad; ///< the rope's direction from the tie point, in the load's frame
};

/// The settings a primitive shape is built from, with the x and y scale: a shape is rebuilt
/// when they change.
std::array<float, 8> PrimitiveParams(const ColliderState& state, const Vector3& scale);

/// One touching pair found after a step.
struct PairEntry {
    uint64_t a = 0, b = 0;           ///< collider ids, a < b
    ColliderState* first = nullptr;  ///< collider with id a
    ColliderState* second = nullptr; ///< collider with id b
    bool trigger = false;
    std::array<ContactPoint, 8> points{}; ///< seen from first
    uint32_t pointCount = 0;
    Vector3 impulse; ///< on first
    bool operator<(const PairEntry& o) const { return a != o.a ? a < o.a : b < o.b; }
};

/// A message to send once the step is done.
struct PendingMessage {
    enum Kind { Enter, Stay, Exit } kind = Enter;
    bool trigger = false;
    bool selfIsFirst = true;
    Ref<Collider> self, other;
    bool hasContacts = false;
    PairEntry pair; ///< a copy: the pair list may change while messages are sent
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    Vector3 gravity = {0, -9.81f, 0};

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    bool structureDirty = true;
    uint64_t syncedFrame = ~0ull;
    uint64_t syncedStep = ~0ull;
    float lastStep = 0.02f;

    std::vector<PairEntry> pairs, previousPairs;
    std::vector<PendingMessage> messages;
    std::vector<std::vector<Ref<class Behaviour>>> receiverScratch; ///< one per nesting depth
    int dispatchDepth = 0;

    Impl();
    ~Impl();

    ColliderState* AddCollider(Collider& collider);
    void RemoveCollider(ColliderState* state);
    BodyState* AddBody(Rigidbody& body);
    void RemoveBody(BodyState* state);

    std::vector<std::unique_ptr<RopeState>> ropes;
    RopeState* AddRope(RopeJoint& joint);
    void RemoveRope(RopeState* state);
    /// Drops the links that hold this body (before it leaves the simulation).
    void DetachRopes(BodyState* body);
    void DetachRope(RopeState& rope);
    /// Before each step: follows the anchors, (re)links the bodies, damps the swings.
    void UpdateRopes(float dt);

    static Rigidbody* FindBody(Collider& collider);
    void SyncIn();
    void Restructure();
    void Place(ColliderState& state, BodyState* body);
    void RemoveFromWorld(ColliderState& state);
    void AddToWorld(ColliderState& state);
    void RemoveFromWorld(BodyState& body);
    void AddToWorld(BodyState& body);
    bool UpdateShape(ColliderState& state, const Vector3& scale);
    bool RefitMesh(ColliderState& state, const ShapeSource& source, const Vector3& scale);
    void RebuildCompound(BodyState& body);
    void ConfigureBody(BodyState& body);
    void SyncBodyPose(BodyState& body);
    void SyncColliderPose(ColliderState& state);
    void PlaceObject(ColliderState& state, const Vector3& position, const Quaternion& rotation);
    void ApplyForces(BodyState& body, float dt);
    void UpdateWheels(BodyState& body, float dt);
    void UpdateWheel(BodyState& body, WheelCollider& wheel, float dt);
    static void SpinFreeWheel(WheelCollider& wheel, float travel, float radius, float dt);
    void GripGround(BodyState& body, WheelCollider& wheel, const WheelGround& ground, float dt);
    static bool HoldsItsPlace(WheelCollider& wheel, const WheelGround& ground, float drive,
                              float brake);
    void WakeTerrainChanges(ColliderState& state);
    void SyncOut();
    void CollectPairs();
    void DispatchMessages();
    void SendExitsFor(ColliderState& state);
    void Deliver(const PendingMessage& message);
    void DeliverTo(GameObject& receiver, const PendingMessage& message, const Collision& collision);
    static Collision CollisionOf(const PendingMessage& message);

    btTransform BodyTransform(const BodyState& body, const Vector3& position,
                              const Quaternion& rotation) const;
    ColliderState* ColliderOf(const btCollisionObject* object, int childIndex) const;
    ColliderState* ColliderAt(const btCollisionObject* object, const btVector3& worldPoint) const;
};

} // namespace platform

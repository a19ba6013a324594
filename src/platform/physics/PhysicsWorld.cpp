#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/BulletState.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace platform {

namespace {

std::unordered_map<const World*, PhysicsWorld*>& Worlds() {
    static std::unordered_map<const World*, PhysicsWorld*> worlds;
    return worlds;
}

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

/// Pairs within one body never touch; the group masks keep static-static pairs out.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* owner0 = static_cast<ObjectOwner*>(o0->getUserPointer());
        auto* owner1 = static_cast<ObjectOwner*>(o1->getUserPointer());
        if (owner0 && owner1 && owner0->body && owner0->body == owner1->body) return false;
        return true;
    }
};

int MaskOf(int group) {
    switch (group) {
    case kStaticSolid:
    case kStaticTrigger:
        return kBodySolid | kBodyTrigger | kQuery;
    default:
        return kStaticSolid | kStaticTrigger | kBodySolid | kBodyTrigger | kQuery;
    }
}

} // namespace

Rigidbody* PhysicsWorld::Impl::FindBody(Collider& collider) {
    for (Transform* t = collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject()->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
                if (body->state_) return body;
    return nullptr;
}

namespace {

/// A static triangle mesh whose box can be set from known vertices: the shape's own
/// recomputation walks every triangle six times.
struct TriangleMeshShape : btBvhTriangleMeshShape {
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;
    /// New vertex positions under the same triangles: the tree's boxes are refitted.
    void Refit(const btVector3& low, const btVector3& high, const btVector3& margin) {
        getOptimizedBvh()->refit(m_meshInterface, low - margin, high + margin);
        m_localAabbMin = low;
        m_localAabbMax = high;
    }
};

// Drag removes drag × dt of the velocity per step; Bullet's damping d scales the
// velocity by (1 - d)^dt. The same loss per step: d = 1 - (1 - drag × dt)^(1 / dt).
float BulletDamping(float drag, float dt) {
    float perStep = std::clamp(drag * dt, 0.0f, 0.999f);
    return 1.0f - std::pow(1.0f - perStep, 1.0f / dt);
}

} // namespace

namespace {

/// The settings a primitive shape is built from, with the x and y scale.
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
    params[6] = scale.x;
    params[7] = scale.y;
    return params;
}

} // namespace

// -----------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto it = Worlds().begin(); it != Worlds().end(); ++it)
        if (it->second == this) {
            Worlds().erase(it);
            break;
        }
}

PhysicsWorld& PhysicsWorld::For(World& world) {
    auto found = Worlds().find(&world);
    if (found != Worlds().end()) return *found->second;
    // The hook owns the physics: the world destroys its hooks after its objects, so every
    // collider has let go of the physics by the time it is deleted.
    std::shared_ptr<PhysicsWorld> physics(new PhysicsWorld());
    PhysicsWorld* raw = physics.get();
    Worlds()[&world] = raw;
    world.AddHook(FrameHook::PhysicsStep, [physics, &world]() {
        physics->Step(static_cast<float>(world.time.fixedDeltaTime));
    });
    return *raw;
}

PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    auto found = Worlds().find(world);
    return found == Worlds().end() ? nullptr : found->second;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& value) {
    if (!Finite(value)) {
        Log::Warning("Physics: non-finite gravity refused");
        return;
    }
    impl_->gravity = value;
    impl_->world->setGravity(ToBt(value));
    for (auto& body : impl_->bodies)
        if (body->useGravity && body->body) {
            body->body->setGravity(ToBt(value));
            body->body->activate();
        }
}

void PhysicsWorld::Sync() {
    World* world = World::CurrentOrNull();
    uint64_t frame = world ? static_cast<uint64_t>(world->time.frameCount) : 0;
    uint64_t step = world ? static_cast<uint64_t>(world->time.fixedTime * 1e6) : 0;
    // Transforms have no change notification: a query right after a move by code must see
    // it, so every query brings the world up to date (a pass of pose comparisons).
    (void)frame;
    (void)step;
    impl_->SyncIn();
    impl_->world->updateAabbs();
    impl_->syncedFrame = frame;
    impl_->syncedStep = step;
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0) return;
    Impl& s = *impl_;
    s.lastStep = dt;
    s.SyncIn();
    for (auto& body : s.bodies) {
        s.ApplyForces(*body, dt);
        if (!body->wheels.empty()) s.UpdateWheels(*body, dt);
    }
    for (auto& collider : s.colliders)
        if (collider->kind == ColliderKind::Terrain && collider->inWorld)
            s.WakeTerrainChanges(*collider);
    for (auto& body : s.bodies)
        body->velocityBefore = FromBt(body->body->getLinearVelocity());
    s.world->stepSimulation(dt, 0, dt);
    s.SyncOut();
    s.CollectPairs();
    s.DispatchMessages();
    s.syncedFrame = ~0ull; // transforms changed: the next query syncs again
}

// -----------------------------------------------------------------------------------------
// Impl: lifetime

PhysicsWorld::Impl::Impl() {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(ToBt(gravity));
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    for (auto& state : colliders) {
        RemoveFromWorld(*state);
        if (state->collider) state->collider->state_ = nullptr;
    }
    for (auto& body : bodies) {
        RemoveFromWorld(*body);
        if (body->rigidbody) body->rigidbody->state_ = nullptr;
    }
}

ColliderState* PhysicsWorld::Impl::AddCollider(Collider& collider) {
    auto state = std::make_unique<ColliderState>();
    state->collider = &collider;
    state->ref = &collider;
    state->id = collider.GetInstanceID();
    if (dynamic_cast<BoxCollider*>(&collider))
        state->kind = ColliderKind::Box;
    else if (dynamic_cast<SphereCollider*>(&collider))
        state->kind = ColliderKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(&collider))
        state->kind = ColliderKind::Capsule;
    else if (dynamic_cast<MeshCollider*>(&collider))
        state->kind = ColliderKind::Mesh;
    else if (dynamic_cast<TerrainCollider*>(&collider))
        state->kind = ColliderKind::Terrain;
    else
        state->kind = ColliderKind::Wheel;
    state->owner.collider = state.get();
    ColliderState* raw = state.get();
    colliders.push_back(std::move(state));
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveCollider(ColliderState* state) {
    SendExitsFor(*state);
    RemoveFromWorld(*state);
    Collider* collider = state->collider;
    collider->state_ = nullptr;
    for (auto& body : bodies) {
        auto& solids = body->solids;
        if (std::find(solids.begin(), solids.end(), state) != solids.end()) {
            solids.erase(std::remove(solids.begin(), solids.end(), state), solids.end());
            body->compoundDirty = true;
        }
        auto& wheels = body->wheels;
        wheels.erase(std::remove(wheels.begin(), wheels.end(), collider), wheels.end());
    }
    // Last: this frees the state.
    for (auto it = colliders.begin(); it != colliders.end(); ++it)
        if (it->get() == state) {
            colliders.erase(it);
            break;
        }
    structureDirty = true;
}

BodyState* PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    auto state = std::make_unique<BodyState>();
    state->rigidbody = &rigidbody;
    state->ref = &rigidbody;
    state->owner.body = state.get();
    state->compound = std::make_unique<btCompoundShape>();
    state->placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state->placeholder.get());
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(&state->owner);
    Transform* t = rigidbody.transform();
    state->position = t->position();
    state->rotation = t->rotation();
    state->posed = true;
    state->parentSeen = t->parent();
    state->body->setWorldTransform(BodyTransform(*state, state->position, state->rotation));
    state->body->setInterpolationWorldTransform(state->body->getWorldTransform());
    BodyState* raw = state.get();
    bodies.push_back(std::move(state));
    rigidbody.state_ = raw;
    ConfigureBody(*raw);
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveBody(BodyState* state) {
    RemoveFromWorld(*state);
    for (auto& collider : colliders)
        if (collider->body == state) {
            RemoveFromWorld(*collider);
            collider->body = nullptr;
            collider->owner.body = nullptr;
            collider->childIndex = -1;
            collider->posed = false;
        }
    state->rigidbody->state_ = nullptr;
    for (auto it = bodies.begin(); it != bodies.end(); ++it)
        if (it->get() == state) {
            bodies.erase(it);
            break;
        }
    structureDirty = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderState& state) {
    if (state.inWorld && state.object) world->removeCollisionObject(state.object.get());
    state.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(ColliderState& state) {
    if (state.inWorld || !state.object || !state.shape) return;
    bool hasBody = state.body != nullptr;
    int group = state.trigger ? (hasBody ? kBodyTrigger : kStaticTrigger)
                              : (hasBody ? kBodySolid : kStaticSolid);
    world->addCollisionObject(state.object.get(), group, MaskOf(group));
    // Static shapes rest: their boxes are updated only when they are moved by code.
    if (!hasBody && !state.trigger) state.object->forceActivationState(ISLAND_SLEEPING);
    state.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyState& body) {
    if (body.inWorld) world->removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(BodyState& body) {
    if (body.inWorld) return;
    // A body without solid colliders collides with nothing (it may still carry triggers and
    // wheels).
    int mask = body.solids.empty() ? 0 : MaskOf(kBodySolid);
    world->addRigidBody(body.body.get(), kBodySolid, mask);
    if (!body.useGravity) body.body->setGravity(btVector3(0, 0, 0));
    body.inWorld = true;
}

// -----------------------------------------------------------------------------------------
// Impl: synchronisation from the scene

btTransform PhysicsWorld::Impl::BodyTransform(const BodyState& body, const Vector3& position,
                                              const Quaternion& rotation) const {
    return btTransform(ToBt(rotation), ToBt(position + rotation * body.com));
}

void PhysicsWorld::Impl::SyncIn() {
    if (!structureDirty)
        for (auto& body : bodies)
            if (body->rigidbody->transform()->parent() != body->parentSeen) structureDirty = true;
    if (structureDirty) Restructure();
    for (auto& body : bodies) {
        ConfigureBody(*body);
        SyncBodyPose(*body);
    }
    for (auto& state : colliders)
        if (state->kind != ColliderKind::Wheel) SyncColliderPose(*state);
    // Re-parenting or a switched trigger flag (seen in the pass above) changes which body a
    // collider belongs to: place everything again and take the poses once more.
    if (structureDirty) {
        Restructure();
        for (auto& state : colliders)
            if (state->kind != ColliderKind::Wheel) SyncColliderPose(*state);
    }
    for (auto& body : bodies)
        if (body->compoundDirty) RebuildCompound(*body);
}

void PhysicsWorld::Impl::Restructure() {
    structureDirty = false;
    for (auto& body : bodies) {
        body->solids.clear();
        body->wheels.clear();
        body->compoundDirty = true;
        body->parentSeen = body->rigidbody->transform()->parent();
    }
    for (auto& state : colliders) {
        Collider& collider = *state->collider;
        state->parentSeen = collider.transform()->parent();
        Rigidbody* rigidbody = FindBody(collider);
        BodyState* body = rigidbody ? rigidbody->state_ : nullptr;
        Place(*state, body);
    }
}

void PhysicsWorld::Impl::Place(ColliderState& state, BodyState* body) {
    bool trigger = state.collider->isTrigger;
    bool standalone = state.kind != ColliderKind::Wheel && (trigger || !body);
    bool wasStandalone = state.object && state.inWorld;
    if (wasStandalone && (!standalone || state.body != body || state.trigger != trigger))
        RemoveFromWorld(state);
    if (state.body != body || state.trigger != trigger) state.posed = false;
    state.body = body;
    state.owner.body = body;
    state.trigger = trigger;
    state.childIndex = -1;
    if (state.kind == ColliderKind::Wheel) {
        if (body) body->wheels.push_back(static_cast<WheelCollider*>(state.collider));
        return;
    }
    if (!standalone) {
        body->solids.push_back(&state);
        return;
    }
    if (!state.object) {
        state.object = std::make_unique<btCollisionObject>();
        state.object->setUserPointer(&state.owner);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body)
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object->setCollisionFlags(flags);
    // Triggers are tested every step even when the bodies around them sleep.
    if (trigger) state.object->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::ConfigureBody(BodyState& state) {
    Rigidbody& rb = *state.rigidbody;
    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (state.mass != -2)
            Log::Warning("Rigidbody " + rb.GetName() + ": mass must be positive; 1 kg used");
        mass = 1;
        state.mass = -2;
    } else if (state.mass == -2) {
        state.mass = -1;
    }
    if (!rb.automaticCenterOfMass && !Same(rb.centerOfMass, state.com)) state.compoundDirty = true;
    bool changed = state.kinematic != rb.isKinematic || (state.mass != -2 && state.mass != mass) ||
                   state.drag != rb.drag || state.angularDrag != rb.angularDrag ||
                   state.useGravity != rb.useGravity || state.freezeRotation != rb.freezeRotation;
    if (!changed) return;
    RemoveFromWorld(state);
    btRigidBody& body = *state.body;
    state.kinematic = rb.isKinematic;
    if (state.mass != -2) state.mass = mass;
    state.drag = rb.drag;
    state.angularDrag = rb.angularDrag;
    state.useGravity = rb.useGravity;
    state.freezeRotation = rb.freezeRotation;
    btVector3 inertia(0, 0, 0);
    if (state.kinematic) {
        body.setMassProps(0, inertia);
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        if (!state.motion) state.motion = std::make_unique<btDefaultMotionState>();
        state.motion->m_graphicsWorldTrans = body.getWorldTransform();
        body.setMotionState(state.motion.get());
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setMotionState(nullptr);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btCollisionShape* shape = body.getCollisionShape();
        shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    float dt = lastStep > 0 ? lastStep : 0.02f;
    body.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    AddToWorld(state);
}

void PhysicsWorld::Impl::SyncBodyPose(BodyState& state) {
    Rigidbody& rb = *state.rigidbody;
    Transform* t = rb.transform();
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    btRigidBody& body = *state.body;
    if (!Finite(position) || !Finite(rotation)) {
        Log::Warning("Rigidbody " + rb.GetName() + ": non-finite pose set by code; refused");
        t->SetPositionAndRotation(state.position, state.rotation);
        position = state.position;
        rotation = state.rotation;
    }
    bool moved = !Same(position, state.position) || !Same(rotation, state.rotation);
    if (state.kinematic) {
        Vector3 targetPosition = state.hasMovePosition ? state.movePosition : position;
        Quaternion targetRotation = state.hasMoveRotation ? state.moveRotation : rotation;
        if (state.hasMovePosition || state.hasMoveRotation)
            t->SetPositionAndRotation(targetPosition, targetRotation);
        btTransform target = BodyTransform(state, targetPosition, targetRotation);
        state.motion->m_graphicsWorldTrans = target;
        body.setWorldTransform(target);
        state.position = t->position();
        state.rotation = t->rotation();
    } else {
        if (state.hasMovePosition || state.hasMoveRotation) {
            if (state.hasMovePosition) position = state.movePosition;
            if (state.hasMoveRotation) rotation = state.moveRotation;
            t->SetPositionAndRotation(position, rotation);
            moved = true;
        }
        if (moved) {
            // Code moved the transform: the body jumps there and keeps its velocity.
            btTransform pose = BodyTransform(state, position, rotation);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            state.position = t->position();
            state.rotation = t->rotation();
        }
    }
    state.hasMovePosition = state.hasMoveRotation = false;
}

void PhysicsWorld::Impl::SyncColliderPose(ColliderState& state) {
    Collider& collider = *state.collider;
    Transform* t = collider.transform();
    Transform* parent = t->parent();
    if (parent != state.parentSeen || collider.isTrigger != state.trigger) structureDirty = true;
    // Most colliders are static scenery at the root of the scene: when its local values and
    // shape settings are as last seen, nothing needs looking at (no world pose is computed).
    if (!parent && !state.body && state.posed && state.shape && state.inWorld && !state.meshReset &&
        state.kind != ColliderKind::Mesh && state.kind != ColliderKind::Terrain &&
        Same(t->localPosition(), state.position) && Same(t->localRotation(), state.rotation) &&
        Same(t->localScale(), state.scale)) {
        std::array<float, 8> params = PrimitiveParams(state, state.scale);
        if (params == state.params) return;
    }
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    if (state.body && !state.trigger) {
        // Compound part: its pose relative to the body's pose (centre of mass excluded).
        const BodyState& body = *state.body;
        Quaternion inverse = Quaternion::Inverse(body.rotation);
        position = inverse * (position - body.position);
        rotation = inverse * rotation;
    }
    bool shapeChanged = UpdateShape(state, scale);
    if (shapeChanged) {
        if (state.body && !state.trigger) {
            state.body->compoundDirty = true;
        } else if (state.object) {
            RemoveFromWorld(state);
            state.object->setCollisionShape(state.shape.get());
            state.posed = false;
        }
    }
    bool moved = !state.posed || !Same(position, state.position) || !Same(rotation, state.rotation);
    if (!moved) {
        if (state.object && !state.inWorld && state.shape) AddToWorld(state);
        return;
    }
    state.position = position;
    state.rotation = rotation;
    state.scale = scale;
    state.posed = true;
    if (state.body && !state.trigger) {
        BodyState& body = *state.body;
        if (!body.compoundDirty && state.childIndex >= 0) {
            btTransform local(ToBt(rotation),
                              ToBt(position + rotation * state.shapeOffset - body.com));
            body.compound->updateChildTransform(state.childIndex, local, true);
        }
        return;
    }
    if (!state.object || !state.shape) return;
    btTransform pose(ToBt(rotation), ToBt(position + rotation * state.shapeOffset));
    if (state.kind == ColliderKind::Terrain) {
        // The heightfield is centred on its data's middle; the terrain's corner is at the
        // object's position and it is never rotated.
        TerrainData* data = static_cast<TerrainCollider*>(state.collider)->terrainData().get();
        Vector3 size = data ? data->size() : Vector3();
        pose = btTransform(btQuaternion::getIdentity(), ToBt(position + size * 0.5f));
    }
    state.object->setWorldTransform(pose);
    if (state.inWorld)
        world->updateSingleAabb(state.object.get());
    else
        AddToWorld(state);
}

// -----------------------------------------------------------------------------------------
// Shapes

bool PhysicsWorld::Impl::UpdateShape(ColliderState& state, const Vector3& scale) {
    Collider& collider = *state.collider;
    std::array<float, 8> params = PrimitiveParams(state, scale);
    bool convex = false;
    if (state.kind == ColliderKind::Mesh) {
        auto& meshCollider = static_cast<MeshCollider&>(collider);
        convex = meshCollider.convex || (state.body && !state.body->kinematic && !state.trigger);
    }
    // The z scale is compared through the last pose (params has 8 slots).
    bool scaleZChanged = scale.z != state.scale.z;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    const TerrainData* terrain = nullptr;
    uint64_t terrainStructure = 0;
    if (state.kind == ColliderKind::Mesh) {
        mesh = static_cast<MeshCollider&>(collider).MeshInUse();
        meshVersion = mesh ? mesh->version() : 0;
    } else if (state.kind == ColliderKind::Terrain) {
        terrain = static_cast<TerrainCollider&>(collider).terrainData().get();
        terrainStructure = terrain ? terrain->structureVersion() : 0;
    }
    bool same = state.shape && params == state.params && !scaleZChanged &&
                convex == state.builtAsConvex && mesh == state.meshSeen &&
                meshVersion == state.meshVersion && !state.meshReset &&
                terrain == state.terrainSeen && terrainStructure == state.terrainStructure;
    if (same || (state.shapeFailed && params == state.params && !scaleZChanged &&
                 mesh == state.meshSeen && meshVersion == state.meshVersion && !state.meshReset &&
                 terrain == state.terrainSeen && terrainStructure == state.terrainStructure))
        return false;
    // A mesh whose vertices moved but whose triangles stayed (ground being pushed in) keeps
    // its tree: refitting the boxes is far cheaper than building a new one.
    if (state.kind == ColliderKind::Mesh && !convex && !state.builtAsConvex && mesh &&
        mesh == state.meshSeen && state.shape && state.meshArray && params == state.params &&
        !scaleZChanged && mesh->vertexCount() * 3 == static_cast<int>(state.meshVertices.size()) &&
        std::equal(mesh->triangles().begin(), mesh->triangles().end(), state.meshIndices.begin(),
                   state.meshIndices.end())) {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        const auto& vertices = mesh->vertices();
        for (size_t i = 0; i < vertices.size(); ++i) {
            Vector3 v = Vector3::Scale(vertices[i], scale);
            state.meshVertices[3 * i] = v.x;
            state.meshVertices[3 * i + 1] = v.y;
            state.meshVertices[3 * i + 2] = v.z;
            low.setMin(ToBt(v));
            high.setMax(ToBt(v));
        }
        auto* triangles = static_cast<TriangleMeshShape*>(state.shape.get());
        btVector3 margin(0.01f, 0.01f, 0.01f);
        triangles->Refit(low, high, margin);
        state.meshVersion = meshVersion;
        state.meshReset = false;
        if (state.object && state.inWorld) {
            world->updateSingleAabb(state.object.get());
            // Contacts cached against the old surface would otherwise look valid.
            if (btBroadphaseProxy* proxy = state.object->getBroadphaseHandle())
                broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        } else if (state.body) {
            state.body->compoundDirty = true;
        }
        return false;
    }
    state.params = params;
    state.scale.z = scale.z;
    state.builtAsConvex = convex;
    state.meshSeen = mesh;
    state.meshVersion = meshVersion;
    state.meshReset = false;
    state.terrainSeen = terrain;
    state.terrainStructure = terrainStructure;

    auto refuse = [&](const std::string& why) {
        if (!state.shapeFailed)
            Log::Warning(collider.GetType().name + " " + collider.GetName() + ": " + why);
        state.shapeFailed = true;
        return false; // keep the previous shape, if any
    };
    Vector3 absScale = Abs(scale);
    std::unique_ptr<btCollisionShape> shape;
    Vector3 localCenter;
    float volume = 0;
    switch (state.kind) {
    case ColliderKind::Box: {
        auto& box = static_cast<BoxCollider&>(collider);
        Vector3 half = Vector3::Scale(Abs(box.size), absScale) * 0.5f;
        if (!Finite(box.size) || !Finite(box.center) || !(half.x > 0 && half.y > 0 && half.z > 0))
            return refuse("box size must be positive on every axis; size refused");
        shape = std::make_unique<btBoxShape>(ToBt(half));
        localCenter = box.center;
        volume = 8 * half.x * half.y * half.z;
        break;
    }
    case ColliderKind::Sphere: {
        auto& sphere = static_cast<SphereCollider&>(collider);
        float radius = std::fabs(sphere.radius) * std::max({absScale.x, absScale.y, absScale.z});
        if (!std::isfinite(radius) || !(radius > 0) || !Finite(sphere.center))
            return refuse("sphere radius must be positive; refused");
        shape = std::make_unique<btSphereShape>(radius);
        localCenter = sphere.center;
        volume = 4.18879f * radius * radius * radius;
        break;
    }
    case ColliderKind::Capsule: {
        auto& capsule = static_cast<CapsuleCollider&>(collider);
        int axis = std::clamp(capsule.direction, 0, 2);
        float axisScale = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
        float radialScale = axis == 0   ? std::max(absScale.y, absScale.z)
                            : axis == 1 ? std::max(absScale.x, absScale.z)
                                        : std::max(absScale.x, absScale.y);
        float radius = std::fabs(capsule.radius) * radialScale;
        float height = std::fabs(capsule.height) * axisScale;
        if (!std::isfinite(radius) || !std::isfinite(height) || !(radius > 0) ||
            !Finite(capsule.center))
            return refuse("capsule radius must be positive; refused");
        float cylinder = std::max(0.0f, height - 2 * radius);
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        localCenter = capsule.center;
        volume = 3.14159f * radius * radius * (cylinder + 1.33333f * radius);
        break;
    }
    case ColliderKind::Mesh: {
        if (!mesh || mesh->triangles().size() < 3 || mesh->vertexCount() < 3) {
            state.shape.reset();
            state.meshArray.reset();
            state.shapeFailed = false;
            return true; // no mesh: no shape until one is set
        }
        const auto& vertices = mesh->vertices();
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Vector3& v : vertices)
                hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
            hull->recalcLocalAabb();
            if (vertices.size() > 64) hull->optimizeConvexHull();
            shape = std::move(hull);
        } else {
            state.meshVertices.resize(vertices.size() * 3);
            for (size_t i = 0; i < vertices.size(); ++i) {
                Vector3 v = Vector3::Scale(vertices[i], scale);
                state.meshVertices[3 * i] = v.x;
                state.meshVertices[3 * i + 1] = v.y;
                state.meshVertices[3 * i + 2] = v.z;
            }
            state.meshIndices.assign(mesh->triangles().begin(), mesh->triangles().end());
            // Bullet keeps a pointer to the arrays: the old shape goes before they change.
            state.shape.reset();
            state.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(state.meshIndices.size() / 3), state.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size()),
                state.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            shape = std::make_unique<TriangleMeshShape>(state.meshArray.get(), true);
        }
        localCenter = mesh->bounds().center;
        Vector3 size = Vector3::Scale(mesh->bounds().size(), absScale);
        volume = size.x * size.y * size.z;
        break;
    }
    case ColliderKind::Terrain: {
        if (!terrain) {
            state.shape.reset();
            return true;
        }
        int res = terrain->heightmapResolution();
        Vector3 size = terrain->size();
        // Heights are normalised 0..1, so the field's range is fixed: digs and raises write
        // into the same array in place and never need a new shape.
        auto field = std::make_unique<btHeightfieldTerrainShape>(res, res, terrain->heightsData(),
                                                                 0.0f, 1.0f, 1, false);
        field->setLocalScaling(btVector3(size.x / static_cast<float>(res - 1), size.y,
                                         size.z / static_cast<float>(res - 1)));
        shape = std::move(field);
        state.terrainHeightsSeen = terrain->heightSerial();
        state.terrainHold = static_cast<TerrainCollider&>(collider).terrainData();
        break;
    }
    case ColliderKind::Wheel:
        return false;
    }
    if (state.object && state.inWorld) RemoveFromWorld(state);
    state.shape = std::move(shape);
    state.localCenterOfShape = localCenter;
    // Primitive shapes sit at their scaled centre in the collider's frame.
    state.shapeOffset = state.kind == ColliderKind::Mesh || state.kind == ColliderKind::Terrain
                            ? Vector3()
                            : Vector3::Scale(localCenter, scale);
    state.volume = volume;
    state.shapeFailed = false;
    return true;
}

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
            Vector3 centre = part->position + part->rotation * part->shapeOffset;
            if (part->kind == ColliderKind::Mesh)
                centre = part->position +
                         part->rotation * Vector3::Scale(part->localCenterOfShape, part->scale);
            sum += centre * part->volume;
            volume += part->volume;
        }
        state.com = volume > 0 ? sum / volume : Vector3();
        rb.centerOfMass = state.com;
    } else {
        state.com = rb.centerOfMass;
    }
    state.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(state.solids.size()));
    for (size_t i = 0; i < state.solids.size(); ++i) {
        ColliderState* part = state.solids[i];
        btTransform local(ToBt(part->rotation),
                          ToBt(part->position + part->rotation * part->shapeOffset - state.com));
        state.compound->addChildShape(local, part->shape.get());
        part->childIndex = static_cast<int>(i);
    }
    btRigidBody& body = *state.body;
    body.setCollisionShape(state.solids.empty()
                               ? static_cast<btCollisionShape*>(state.placeholder.get())
                               : static_cast<btCollisionShape*>(state.compound.get()));
    btTransform pose = BodyTransform(state, state.position, state.rotation);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (state.motion) state.motion->m_graphicsWorldTrans = pose;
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

void PhysicsWorld::Impl::ApplyForces(BodyState& state, float) {
    if (state.kinematic) {
        state.force = state.torque = Vector3();
        return;
    }
    if (state.force.sqrMagnitude() > 0 || state.torque.sqrMagnitude() > 0) {
        state.body->activate(true);
        state.body->applyCentralForce(ToBt(state.force));
        state.body->applyTorque(ToBt(state.torque));
    }
    state.force = state.torque = Vector3();
}

void PhysicsWorld::Impl::WakeTerrainChanges(ColliderState& state) {
    const TerrainData* terrain = state.terrainSeen;
    if (!terrain || terrain->heightSerial() == state.terrainHeightsSeen) return;
    // Reuse one buffer: digs happen often and the list is short.
    static thread_local std::vector<int> chunks;
    chunks.clear();
    terrain->CollectChangedHeightChunks(state.terrainHeightsSeen, chunks);
    if (chunks.empty()) return;
    int x0 = INT32_MAX, z0 = INT32_MAX, x1 = INT32_MIN, z1 = INT32_MIN;
    for (int chunk : chunks) {
        int cx0, cz0, cx1, cz1;
        terrain->ChunkSamples(chunk, cx0, cz0, cx1, cz1);
        x0 = std::min(x0, cx0);
        z0 = std::min(z0, cz0);
        x1 = std::max(x1, cx1);
        z1 = std::max(z1, cz1);
    }
    Vector3 corner = state.collider->transform()->position();
    Vector3 size = terrain->size();
    float cell = size.x / static_cast<float>(terrain->heightmapResolution() - 1);
    float cellZ = size.z / static_cast<float>(terrain->heightmapResolution() - 1);
    btVector3 low(corner.x + static_cast<float>(x0) * cell, corner.y - 1.0f,
                  corner.z + static_cast<float>(z0) * cellZ);
    btVector3 high(corner.x + static_cast<float>(x1) * cell, corner.y + size.y + 1.0f,
                   corner.z + static_cast<float>(z1) * cellZ);
    for (auto& body : bodies) {
        if (body->kinematic) continue;
        btVector3 bodyLow, bodyHigh;
        body->body->getAabb(bodyLow, bodyHigh);
        if (!TestAabbAgainstAabb2(low, high, bodyLow, bodyHigh)) continue;
        body->body->activate(true);
        // Contact points cached against the old surface would still hold the body up (the
        // terrain did not move, so they look valid): drop that pair's cache.
        btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
        btBroadphaseProxy* terrainProxy = state.object->getBroadphaseHandle();
        btBroadphaseProxy* bodyProxy = body->body->getBroadphaseHandle();
        if (!terrainProxy || !bodyProxy) continue;
        if (btBroadphasePair* pair = cache->findPair(terrainProxy, bodyProxy))
            cache->cleanOverlappingPair(*pair, dispatcher.get());
    }
}

void PhysicsWorld::Impl::SyncOut() {
    for (auto& state : bodies) {
        if (state->kinematic || !state->body->isActive()) continue;
        const btTransform& pose = state->body->getWorldTransform();
        Quaternion rotation = FromBt(pose.getRotation());
        Vector3 position = FromBt(pose.getOrigin()) - rotation * state->com;
        if (!Finite(position) || !Finite(rotation)) continue;
        Transform* t = state->rigidbody->transform();
        t->SetPositionAndRotation(position, rotation);
        // Read back what the transform holds, so that rounding through parents is not taken
        // for a move by code at the next step.
        state->position = t->position();
        state->rotation = t->rotation();
    }
}

// -----------------------------------------------------------------------------------------
// Contacts and messages

ColliderState* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object,
                                              int childIndex) const {
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body) return nullptr;
    const auto& solids = owner->body->solids;
    if (solids.size() == 1) return solids[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    return nullptr;
}

ColliderState* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object,
                                              const btVector3& point) const {
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body) return nullptr;
    const auto& solids = owner->body->solids;
    if (solids.size() == 1) return solids[0];
    // The nearest part by world box.
    ColliderState* best = nullptr;
    float bestDistance = 3.4e38f;
    for (ColliderState* part : solids) {
        float d = part->collider->bounds().SqrDistance(FromBt(point));
        if (d < bestDistance) {
            bestDistance = d;
            best = part;
        }
    }
    return best;
}

void PhysicsWorld::Impl::CollectPairs() {
    std::swap(pairs, previousPairs);
    pairs.clear();
    int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            ColliderState* a = ColliderOf(body0, point.m_index0);
            ColliderState* b = ColliderOf(body1, point.m_index1);
            if (!a || !b || a == b) continue;
            bool trigger = a->trigger || b->trigger;
            // Triggers report overlap only; solid contacts within a small gap count as touching
            // so that resting objects do not flicker between enter and exit.
            if (point.getDistance() > (trigger ? 0.0f : 0.02f)) continue;
            bool swapped = a->id > b->id;
            ColliderState* first = swapped ? b : a;
            ColliderState* second = swapped ? a : b;
            PairEntry* entry = nullptr;
            for (auto& existing : pairs)
                if (existing.a == first->id && existing.b == second->id) {
                    entry = &existing;
                    break;
                }
            if (!entry) {
                pairs.emplace_back();
                entry = &pairs.back();
                entry->a = first->id;
                entry->b = second->id;
                entry->first = first;
                entry->second = second;
                entry->trigger = trigger;
            }
            if (trigger) continue;
            Vector3 normalOnB = FromBt(point.m_normalWorldOnB); // from B towards A
            // Seen from `first`: the normal points from the other side towards first.
            Vector3 normal = first == a ? normalOnB : normalOnB * -1.0f;
            entry->impulse += normal * point.getAppliedImpulse();
            if (entry->pointCount < entry->points.size()) {
                Vector3 at =
                    (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) *
                    0.5f;
                entry->points[entry->pointCount++] = {at, normal, point.getDistance()};
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
}

void PhysicsWorld::Impl::DispatchMessages() {
    messages.clear();
    auto add = [this](PendingMessage::Kind kind, const PairEntry& pair, bool withContacts) {
        PendingMessage forFirst;
        forFirst.kind = kind;
        forFirst.trigger = pair.trigger;
        forFirst.selfIsFirst = true;
        forFirst.self = pair.first->collider;
        forFirst.other = pair.second->collider;
        forFirst.hasContacts = withContacts && !pair.trigger;
        if (forFirst.hasContacts) forFirst.pair = pair;
        PendingMessage forSecond = forFirst;
        forSecond.selfIsFirst = false;
        forSecond.self = pair.second->collider;
        forSecond.other = pair.first->collider;
        messages.push_back(forFirst);
        messages.push_back(forSecond);
    };
    // Both lists are sorted by collider ids: one merge walk finds enters, stays and exits.
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < previousPairs.size()) {
        if (j >= previousPairs.size() || (i < pairs.size() && pairs[i] < previousPairs[j])) {
            add(PendingMessage::Enter, pairs[i++], true);
        } else if (i >= pairs.size() || previousPairs[j] < pairs[i]) {
            add(PendingMessage::Exit, previousPairs[j++], false);
        } else {
            add(PendingMessage::Stay, pairs[i], true);
            ++i;
            ++j;
        }
    }
    for (const PendingMessage& message : messages) {
        // A collider switched off by an earlier message of this step has already told the
        // other side it left; nothing more is said about it.
        if (!message.self || !message.other || !message.self->state_ || !message.other->state_)
            continue;
        // Nothing is said about an object that is being destroyed.
        if (message.other->gameObject()->IsDestroyPending()) continue;
        Deliver(message);
    }
}

void PhysicsWorld::Impl::SendExitsFor(ColliderState& state) {
    std::vector<PendingMessage> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first != &state && it->second != &state) {
            ++it;
            continue;
        }
        // Only the side that stays active is told.
        ColliderState* other = it->first == &state ? it->second : it->first;
        PendingMessage message;
        message.kind = PendingMessage::Exit;
        message.trigger = it->trigger;
        message.self = other->collider;
        message.other = state.collider;
        exits.push_back(message);
        it = pairs.erase(it);
    }
    for (const PendingMessage& message : exits)
        if (message.self && message.self->state_) Deliver(message);
}

void PhysicsWorld::Impl::Deliver(const PendingMessage& message) {
    Collider* self = message.self.get();
    Collider* other = message.other.get();
    if (!self || !other) return;
    if (static_cast<int>(receiverScratch.size()) <= dispatchDepth)
        receiverScratch.resize(static_cast<size_t>(dispatchDepth) + 1);
    Collision collision;
    if (!message.trigger) {
        collision.collider = other;
        collision.thisCollider = self;
        collision.gameObject = other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        if (message.hasContacts) {
            float sign = message.selfIsFirst ? 1.0f : -1.0f;
            collision.contacts.reserve(message.pair.pointCount);
            for (uint32_t k = 0; k < message.pair.pointCount; ++k) {
                ContactPoint point = message.pair.points[k];
                point.normal = point.normal * sign;
                collision.contacts.push_back(point);
            }
            collision.impulse = message.pair.impulse * sign;
        }
        // Velocities from before the step: after it the solver has already stopped the bodies.
        Rigidbody* mine = self->attachedRigidbody();
        Rigidbody* theirs = other->attachedRigidbody();
        auto before = [](Rigidbody* body) {
            return body && body->state_ ? body->state_->velocityBefore : Vector3();
        };
        collision.relativeVelocity = before(theirs) - before(mine);
    }
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* body = self->attachedRigidbody())
        if (body->gameObject() != receivers[0]) receivers[1] = body->gameObject();
    for (GameObject* receiverObject : receivers) {
        if (!receiverObject) continue;
        Ref<GameObject> receiver = receiverObject;
        if (!receiver || receiver->IsDestroyPending() || !receiver->activeInHierarchy()) continue;
        auto& behaviours = receiverScratch[static_cast<size_t>(dispatchDepth)];
        behaviours.clear();
        for (const auto& component : receiver->components())
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                behaviours.emplace_back(behaviour);
        ++dispatchDepth;
        for (size_t k = 0; k < receiverScratch[static_cast<size_t>(dispatchDepth - 1)].size();
             ++k) {
            Behaviour* behaviour = receiverScratch[static_cast<size_t>(dispatchDepth - 1)][k].get();
            // Re-checked before every call: an earlier receiver may have switched things off.
            if (!behaviour || behaviour->IsDestroyPending() || !receiver ||
                !receiver->activeInHierarchy() || !message.other)
                continue;
            Collider& otherCollider = *message.other.get();
            if (message.trigger) {
                switch (message.kind) {
                case PendingMessage::Enter:
                    GuardedCall("OnTriggerEnter", behaviour,
                                [&] { behaviour->OnTriggerEnter(otherCollider); });
                    break;
                case PendingMessage::Stay:
                    GuardedCall("OnTriggerStay", behaviour,
                                [&] { behaviour->OnTriggerStay(otherCollider); });
                    break;
                case PendingMessage::Exit:
                    GuardedCall("OnTriggerExit", behaviour,
                                [&] { behaviour->OnTriggerExit(otherCollider); });
                    break;
                }
            } else {
                switch (message.kind) {
                case PendingMessage::Enter:
                    GuardedCall("OnCollisionEnter", behaviour,
                                [&] { behaviour->OnCollisionEnter(collision); });
                    break;
                case PendingMessage::Stay:
                    GuardedCall("OnCollisionStay", behaviour,
                                [&] { behaviour->OnCollisionStay(collision); });
                    break;
                case PendingMessage::Exit:
                    GuardedCall("OnCollisionExit", behaviour,
                                [&] { behaviour->OnCollisionExit(collision); });
                    break;
                }
            }
        }
        --dispatchDepth;
    }
}

// -----------------------------------------------------------------------------------------
// Wheels

namespace {

/// Seconds in which a braked wheel that has been pushed off its standing point returns to it.
constexpr float kHoldReturnSeconds = 1.0f;

/// Nearest hit that is neither a trigger nor part of the given body.
struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    const BodyState* self;
    WheelRayCallback(const btVector3& from, const btVector3& to, const BodyState* body)
        : ClosestRayResultCallback(from, to), self(body) {
        // The default ray test against convex shapes stops within a tolerance that grows with
        // the shape's size (centimetres on a 400 m box); the GJK cast lands on the face.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask = kStaticSolid | kBodySolid;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* owner = static_cast<ObjectOwner*>(object->getUserPointer());
        if (owner && owner->body == self && !owner->collider) return false;
        if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
};

} // namespace

void PhysicsWorld::Impl::UpdateWheels(BodyState& state, float dt) {
    btRigidBody& body = *state.body;
    float bodyMass = state.kinematic ? 0.0f : (state.mass > 0 ? state.mass : 1.0f);
    int wheelCount = static_cast<int>(state.wheels.size());
    for (WheelCollider* wheel : state.wheels) {
        if (!wheel->isActiveAndEnabled()) {
            wheel->grounded_ = false;
            continue;
        }
        Transform* t = wheel->transform();
        Quaternion wheelRotation = t->rotation();
        Vector3 up = wheelRotation * Vector3::up();
        Vector3 top = wheel->SuspensionTop();
        float travel = std::max(0.0f, wheel->suspensionDistance);
        float radius = std::max(0.01f, wheel->radius);
        float reach = travel + radius;
        btVector3 from = ToBt(top), to = ToBt(top - up * reach);
        WheelRayCallback ray(from, to, &state);
        world->rayTest(from, to, ray);
        float previousCompression = wheel->compression_;
        wheel->grounded_ = ray.hasHit();
        if (!wheel->grounded_) {
            wheel->holding_ = false;
            wheel->compression_ = 0;
            wheel->hitDistance_ = travel;
            wheel->hitCollider_.Reset();
            // A free wheel spins up under its motor and down under its brake.
            float inertia = 0.5f * std::max(wheel->mass, 0.1f) * radius * radius;
            float w = wheel->angularVelocity_ + wheel->motorTorque / inertia * dt;
            float brake = std::max(0.0f, wheel->brakeTorque) / inertia * dt;
            w = std::fabs(w) <= brake ? 0.0f : w - std::copysign(brake, w);
            wheel->angularVelocity_ = w;
        } else {
            float distance = ray.m_closestHitFraction * reach;
            wheel->hitDistance_ = std::max(0.0f, distance - radius);
            float compression = std::clamp(reach - distance, 0.0f, travel);
            wheel->compression_ = compression;
            float restCompression =
                travel * (1.0f - std::clamp(wheel->suspensionSpring.targetPosition, 0.0f, 1.0f));
            float speed = (compression - previousCompression) / dt;
            float suspension = wheel->suspensionSpring.spring * (compression - restCompression) +
                               wheel->suspensionSpring.damper * speed;
            // Past the end of travel a stiff bump stop holds the body up.
            if (reach - distance > travel)
                suspension += wheel->suspensionSpring.spring * 10.0f * (reach - distance - travel);
            suspension = std::max(0.0f, suspension);

            Vector3 normal = FromBt(ray.m_hitNormalWorld).normalized();
            Vector3 point = FromBt(ray.m_hitPointWorld);
            Quaternion steer = Quaternion::AngleAxis(wheel->steerAngle, up);
            Vector3 forward = steer * (wheelRotation * Vector3::forward());
            forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
            Vector3 side = Vector3::Cross(normal, forward).normalized();

            btVector3 relative = ToBt(point) - body.getCenterOfMassPosition();
            Vector3 velocity = FromBt(body.getVelocityInLocalPoint(relative));
            float forwardSpeed = Vector3::Dot(velocity, forward);
            float sideSpeed = Vector3::Dot(velocity, side);
            float groundSpeed = std::max(std::fabs(forwardSpeed), 1.0f);

            // The mass this wheel can stop within one step along a direction: the body's
            // effective mass at the contact, shared with the other wheels that push at the
            // same time (a little less, so that the wheels never overshoot together).
            auto share = [&](const Vector3& direction) {
                if (bodyMass <= 0) return 0.0f;
                float denominator = body.computeImpulseDenominator(ToBt(point), ToBt(direction));
                float effective = denominator > 0 ? 1.0f / denominator : bodyMass;
                return 0.8f * effective / static_cast<float>(std::max(wheelCount, 1));
            };
            // This wheel's part of the weight that pulls the body along the ground: its load
            // times the slope's pull per unit of load, along the heading and sideways. Holding
            // against it as well as against the current speed is what keeps a braked vehicle
            // standing on a slope instead of creeping down it step by step.
            Vector3 gravity = FromBt(body.getGravity());
            float intoGround = -Vector3::Dot(gravity, normal);
            float forwardPull = 0, sidePull = 0;
            if (intoGround > 1e-3f) {
                forwardPull = suspension * Vector3::Dot(gravity, forward) / intoGround;
                sidePull = suspension * Vector3::Dot(gravity, side) / intoGround;
            }

            // Up to its grip a tyre does not slide: the static grip is never below the
            // sliding one.
            float sideSlip = sideSpeed / groundSpeed;
            float sideLimit = std::max(wheel->sidewaysFriction.Evaluate(sideSlip),
                                       wheel->sidewaysFriction.stiffness *
                                           std::min(wheel->sidewaysFriction.asymptoteValue,
                                                    wheel->sidewaysFriction.extremumValue)) *
                              suspension;

            // A wheel braked to a stand keeps its place: the speed it is steered to brings its
            // contact back to where it stopped, so that small errors of the above do not add
            // up to a creep. A wheel pushed far off that point slid and starts holding anew.
            float drive = wheel->motorTorque / radius;
            float brake = std::max(0.0f, wheel->brakeTorque) / radius;
            bool holding =
                brake > 0 && std::fabs(drive) <= brake && std::fabs(forwardSpeed) < 0.05f;
            if (holding && (!wheel->holding_ || (point - wheel->holdPoint_).magnitude() > 0.2f))
                wheel->holdPoint_ = point;
            wheel->holding_ = holding;
            float forwardTarget = 0, sideTarget = 0;
            if (holding) {
                Vector3 offset = point - wheel->holdPoint_;
                forwardTarget = -Vector3::Dot(offset, forward) / kHoldReturnSeconds;
                sideTarget = -Vector3::Dot(offset, side) / kHoldReturnSeconds;
            }
            float sideForce = std::clamp((sideTarget - sideSpeed) * share(side) / dt - sidePull,
                                         -sideLimit, sideLimit);

            // The brake gives what it takes to stop the wheel's contact within this step and
            // hold it there, up to its torque; it never pushes the wheel backwards.
            float stopForce = (forwardTarget - forwardSpeed) * share(forward) / dt - forwardPull;
            float braking = std::clamp(stopForce - drive, -brake, brake);
            if (forwardSpeed > 1e-3f) braking = std::min(braking, 0.0f);
            if (forwardSpeed < -1e-3f) braking = std::max(braking, 0.0f);
            float longitudinal = drive + braking;
            float wheelSpeed = wheel->angularVelocity_ * radius;
            float forwardSlip = (wheelSpeed - forwardSpeed) / groundSpeed;
            float forwardLimit = wheel->forwardFriction.Evaluate(forwardSlip) * suspension;
            forwardLimit =
                std::max(forwardLimit, wheel->forwardFriction.stiffness *
                                           wheel->forwardFriction.asymptoteValue * suspension);
            longitudinal = std::clamp(longitudinal, -forwardLimit, forwardLimit);

            if (bodyMass > 0) {
                Vector3 applyAt = point + up * wheel->forceAppPointDistance;
                btVector3 at = ToBt(applyAt) - body.getCenterOfMassPosition();
                body.applyForce(ToBt(up * suspension), relative);
                body.applyForce(ToBt(forward * longitudinal + side * sideForce), at);
                body.activate(true);
            }
            // A gripping wheel rolls with the ground; a locked one stands.
            wheel->angularVelocity_ = holding ? 0.0f : forwardSpeed / radius;

            wheel->hit_.point = point;
            wheel->hit_.normal = normal;
            wheel->hit_.forwardDir = forward;
            wheel->hit_.sidewaysDir = side;
            wheel->hit_.force = suspension;
            wheel->hit_.forwardSlip = forwardSlip;
            wheel->hit_.sidewaysSlip = sideSlip;
            ColliderState* ground = ColliderAt(ray.m_collisionObject, ray.m_hitPointWorld);
            wheel->hitCollider_ = ground ? ground->collider : nullptr;
        }
        wheel->rpm_ = wheel->angularVelocity_ * 60.0f / (2.0f * 3.14159265f);
        wheel->spinAngle_ =
            std::fmod(wheel->spinAngle_ + wheel->angularVelocity_ * dt * 57.2957795f, 360.0f);
    }
}

} // namespace platform

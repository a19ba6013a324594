/*
 * Runs one Bullet dynamics world per engine World and keeps it matched to the colliders and
 * rigidbodies registered there. For creates the physics on first use and hooks Step into the fixed
 * update. A step takes in poses set by code, applies body, wheel and rope forces, simulates, then
 * writes poses back and sends contact messages, while Sync does only the intake ahead of a query.
 * Colliders and bodies are kept as heap records whose owner field is what filters and ray tests
 * reach through Bullet's user pointers. Adding or removing one sets structureDirty.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RopeJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/BulletState.h"
#include "platform/physics/internal/PoseMath.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// The pointers here do not own: the physics lives as long as its hook, and its destructor takes
// the entry out. Being a local static, the map exists by the first call, whatever the order of
// static initialisation.
std::unordered_map<const World*, PhysicsWorld*>& Worlds() {
    static std::unordered_map<const World*, PhysicsWorld*> worlds;
    return worlds;
}

/// Pairs within one body never touch; the group masks keep static-static pairs out.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // A custom callback replaces Bullet's own group and mask test, so it is repeated here.
        // Both directions must pass: a mask of 0 on either side is enough to refuse the pair.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* owner0 = static_cast<ObjectOwner*>(o0->getUserPointer());
        auto* owner1 = static_cast<ObjectOwner*>(o1->getUserPointer());
        // The null test matters: two static colliders both have no body, and without it they would
        // count as parts of the same one.
        if (owner0 && owner1 && owner0->body && owner0->body == owner1->body) return false;
        return true;
    }
};

// Static groups leave the static bits out of their mask; body groups accept everything. kQuery is
// in both masks because a ray test is filtered both ways too, and the wheel rays use kQuery as
// their group.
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

// -----------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Searched by value, since the physics does not know its World. Erasing invalidates the
    // iterator, so the loop must end right there.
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

// Unlike For, this never creates physics: null means either no current world or one that has not
// asked for physics yet.
PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    auto found = Worlds().find(world);
    return found == Worlds().end() ? nullptr : found->second;
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vector3& value) {
    // A NaN or infinity would spread through velocities into positions, so the old gravity stays
    // in force.
    if (!Finite(value)) {
        Log::Warning("Physics: non-finite gravity refused");
        return;
    }
    impl_->gravity = value;
    impl_->world->setGravity(ToBt(value));
    // Bullet's world setter passes gravity on only to active bodies. Sleeping ones get it here and
    // are woken, or a resting body would ignore the change.
    for (auto& body : impl_->bodies)
        if (body->useGravity && body->body) {
            body->body->setGravity(ToBt(value));
            body->body->activate();
        }
}

void PhysicsWorld::Sync() {
    World* world = World::CurrentOrNull();
    uint64_t frame = world ? static_cast<uint64_t>(world->time.frameCount) : 0;
    // Microseconds as a whole number: a fixedTime of 0.5 s becomes 500000.
    uint64_t step = world ? static_cast<uint64_t>(world->time.fixedTime * 1e6) : 0;
    // Transforms have no change notification: a query right after a move by code must see
    // it, so every query brings the world up to date (a pass of pose comparisons).
    (void)frame;
    (void)step;
    // Poses come first, then the boxes: a ray walks the broadphase boxes, and one left at the old
    // place would hide a moved collider.
    impl_->SyncIn();
    impl_->world->updateAabbs();
    impl_->syncedFrame = frame;
    impl_->syncedStep = step;
}

void PhysicsWorld::Step(float dt) {
    // Later steps divide by dt, such as the suspension speed of the wheels.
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
    s.UpdateRopes(dt);
    // Contacts change the velocities inside the simulation, so the incoming ones are kept
    // beforehand.
    for (auto& body : s.bodies)
        body->velocityBefore = FromBt(body->body->getLinearVelocity());
    // With zero substeps Bullet makes a single step of exactly dt and carries no remainder over:
    // 0.02 s in is 0.02 s simulated.
    s.world->stepSimulation(dt, 0, dt);
    s.SyncOut();
    s.CollectPairs();
    s.DispatchMessages();
    s.syncedFrame = ~0ull; // transforms changed: the next query syncs again
}

// -----------------------------------------------------------------------------------------
// Impl: lifetime

PhysicsWorld::Impl::Impl() {
    // The world keeps plain pointers to these four parts and to the overlap filter, so they must
    // outlive it.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), configuration.get());
    world->setGravity(ToBt(gravity));
    // Sleeping objects are skipped when boxes are refreshed, which spares the resting static
    // shapes.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<OverlapFilter>();
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    // Ropes go first because they tie into bodies. Each object leaves the Bullet world before its
    // memory is freed, and the components' back pointers are cleared so that none is left pointing
    // at a dead record.
    for (auto& rope : ropes) {
        DetachRope(*rope);
        if (rope->anchorInWorld) world->removeRigidBody(rope->anchorBody.get());
        if (rope->joint) rope->joint->state_ = nullptr;
    }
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
    // Whatever matches no cast is taken for a wheel, so a new collider type needs its own branch
    // before the last else.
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
    // Taken before the move empties the unique_ptr. It stays valid when the vector grows, since
    // the record itself does not move.
    ColliderState* raw = state.get();
    colliders.push_back(std::move(state));
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveCollider(ColliderState* state) {
    // Exits are sent while the state and its link to the component are still whole.
    SendExitsFor(*state);
    RemoveFromWorld(*state);
    Collider* collider = state->collider;
    collider->state_ = nullptr;
    for (auto& body : bodies) {
        auto& solids = body->solids;
        if (std::find(solids.begin(), solids.end(), state) != solids.end()) {
            solids.erase(std::remove(solids.begin(), solids.end(), state), solids.end());
            // The compound was built from this list and no longer matches it.
            body->compoundDirty = true;
        }
        auto& wheels = body->wheels;
        // This list holds components rather than states, hence the comparison with the collider;
        // for other kinds nothing matches.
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
    // A body's own object has an owner with a body but no collider, which is how a wheel's ray
    // recognises and skips its vehicle.
    state->owner.body = state.get();
    state->compound = std::make_unique<btCompoundShape>();
    // The compound has no children yet, so the body starts on a 5 cm sphere to have a valid shape.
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
    // Construction left this transform at the identity; unless it is set too, Bullet would see the
    // body as coming from the origin.
    state->body->setInterpolationWorldTransform(state->body->getWorldTransform());
    BodyState* raw = state.get();
    bodies.push_back(std::move(state));
    rigidbody.state_ = raw;
    ConfigureBody(*raw);
    structureDirty = true;
    return raw;
}

void PhysicsWorld::Impl::RemoveBody(BodyState* state) {
    DetachRopes(state);
    RemoveFromWorld(*state);
    // The colliders outlive the body. They leave the world because their group was chosen for a
    // body, and the cleared index and pose make them count as unplaced.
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
    // The group is fixed on entry, so a change of trigger or body needs a removal and a new add. A
    // trigger on a body, for example, enters as kBodyTrigger.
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
    // The mask is copied into the broadphase here: a body that gains its first solid collider must
    // be removed and added again to start colliding.
    world->addRigidBody(body.body.get(), kBodySolid, mask);
    // Must follow the add, which gives a dynamic body the world's gravity.
    if (!body.useGravity) body.body->setGravity(btVector3(0, 0, 0));
    body.inWorld = true;
}

} // namespace platform

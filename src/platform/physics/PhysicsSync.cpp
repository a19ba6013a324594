// Keeps the simulation in step with the scene: bodies and colliders take their poses and
// settings from the transforms before a step, and dynamic bodies write theirs back after it.

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/BulletState.h"
#include "platform/physics/internal/PoseMath.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Drag removes drag × dt of the velocity per step; Bullet's damping d scales the
// velocity by (1 - d)^dt. The same loss per step: d = 1 - (1 - drag × dt)^(1 / dt).
float BulletDamping(float drag, float dt) {
    // With drag 1 and a step of 0.02, perStep is 0.02 and the result is 1 - 0.98^50, about 0.636;
    // Bullet then scales the velocity by 0.364^0.02, which is 0.98 again. The clamp keeps the base
    // of the power above zero and treats a negative drag as none. dt must not be zero.
    float perStep = std::clamp(drag * dt, 0.0f, 0.999f);
    return 1.0f - std::pow(1.0f - perStep, 1.0f / dt);
}

} // namespace

// -----------------------------------------------------------------------------------------
// Impl: pose synchronisation between the scene and the simulation

Rigidbody* PhysicsWorld::Impl::FindBody(Collider& collider) {
    // The climb starts at the collider's own object, so the nearest body wins. A Rigidbody without
    // a state_ is passed over and the search goes on upwards.
    for (Transform* t = collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject()->components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
                if (body->state_) return body;
    return nullptr;
}

btTransform PhysicsWorld::Impl::BodyTransform(const BodyState& body, const Vector3& position,
                                              const Quaternion& rotation) const {
    // Bullet's origin is the centre of mass, and com is given in the body's frame. Position (10,
    // 0, 0) without rotation and com (0, 1, 0) give (10, 1, 0). SyncOut does the reverse, so the
    // two must change together.
    return btTransform(ToBt(rotation), ToBt(position + rotation * body.com));
}

// The order matters. Restructure decides which body a collider belongs to. Bodies take their
// settings and poses before the colliders, because the pose of a compound part is worked out from
// its body's, and the choice between hull and triangle mesh from the kinematic flag. Compounds
// come last, when shapes and poses are known and the earlier steps have marked the ones to
// rebuild.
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
        // Place resets the child index of each collider and fills the solids lists anew, so the
        // old compounds no longer match them and have to be rebuilt.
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
    // A solid collider under a body becomes part of that body's compound. A trigger, or a collider
    // without a body, needs a collision object of its own. Wheels get neither and are just listed
    // with their body.
    bool standalone = state.kind != ColliderKind::Wheel && (trigger || !body);
    bool wasStandalone = state.object && state.inWorld;
    if (wasStandalone && (!standalone || state.body != body || state.trigger != trigger))
        RemoveFromWorld(state);
    // The stored pose is in the body's frame for a compound part and in world space otherwise.
    // After a switch the old numbers mean something else, so the next SyncColliderPose must write
    // the pose whatever they say.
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
        // Bullet keeps this raw address, so the collider's state must stay where it is in memory
        // as long as the object exists.
        state.object->setUserPointer(&state.owner);
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // With a body, just a trigger gets this far, and it travels with that body; so it is kinematic
    // instead of static, and still without contact response.
    if (body)
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object->setCollisionFlags(flags);
    // Triggers are tested every step even when the bodies around them sleep.
    if (trigger) state.object->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::ConfigureBody(BodyState& state) {
    Rigidbody& rb = *state.rigidbody;
    float mass = rb.mass;
    // The value -2 marks a refused mass, so the warning comes once and not on each step. When a
    // valid mass returns, -1 takes its place: no valid mass equals it, so the comparison below
    // sees a change and the new mass is applied.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (state.mass != -2)
            Log::Warning("Rigidbody " + rb.GetName() + ": mass must be positive; 1 kg used");
        mass = 1;
        state.mass = -2;
    } else if (state.mass == -2) {
        state.mass = -1;
    }
    // The child transforms in the compound have com subtracted, so a centre of mass set by code
    // calls for a rebuild.
    if (!rb.automaticCenterOfMass && !Same(rb.centerOfMass, state.com)) state.compoundDirty = true;
    bool changed = state.kinematic != rb.isKinematic || (state.mass != -2 && state.mass != mass) ||
                   state.drag != rb.drag || state.angularDrag != rb.angularDrag ||
                   state.useGravity != rb.useGravity || state.freezeRotation != rb.freezeRotation;
    if (!changed) return;
    // Bullet sorts a body by its flags when it is added to the world, so it is taken out before
    // mass and flags change and added again at the end.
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
        // Setting a zero mass makes Bullet flag the body as static. The next statement must
        // therefore come after it, to clear that flag and mark the body kinematic.
        body.setMassProps(0, inertia);
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        if (!state.motion) state.motion = std::make_unique<btDefaultMotionState>();
        // setMotionState reads the pose from the motion state at once, so an old pose left in it
        // would make the body jump.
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
        // A plain setActivationState does not override DISABLE_DEACTIVATION, which a body that was
        // kinematic still carries; it has to be forced, or the body could not fall asleep.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    float dt = lastStep > 0 ? lastStep : 0.02f;
    body.setDamping(BulletDamping(rb.drag, dt), BulletDamping(rb.angularDrag, dt));
    body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // Without this flag, adding the body to the world would give it the world's gravity again.
    // setGravity also needs the mass set above, because Bullet stores the gravity as a force.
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
        // A requested move counts for one step and wins over the transform's own pose. If just the
        // position was asked for, the rotation stays as the transform has it, and the other way
        // round.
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

namespace {

// Most colliders are static scenery at the root of the scene: when its local values and shape
// settings are as last seen, nothing needs looking at (no world pose is computed).
bool SceneryUnchanged(const ColliderState& state, const Transform& t) {
    // The caller makes sure that there is no parent, so local values equal the world values kept
    // in the state. Mesh and terrain colliders take the long way, because a change inside their
    // data does not show in PrimitiveParams.
    if (state.body || !state.posed || !state.shape || !state.inWorld || state.meshReset ||
        state.kind == ColliderKind::Mesh || state.kind == ColliderKind::Terrain)
        return false;
    if (!Same(t.localPosition(), state.position) || !Same(t.localRotation(), state.rotation) ||
        !Same(t.localScale(), state.scale))
        return false;
    return PrimitiveParams(state, state.scale) == state.params;
}

} // namespace

void PhysicsWorld::Impl::SyncColliderPose(ColliderState& state) {
    Collider& collider = *state.collider;
    Transform* t = collider.transform();
    Transform* parent = t->parent();
    if (parent != state.parentSeen || collider.isTrigger != state.trigger) structureDirty = true;
    if (!parent && SceneryUnchanged(state, *t)) return;
    Vector3 position = t->position();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    if (state.body && !state.trigger) {
        // Compound part: its pose relative to the body's pose (centre of mass excluded).
        const BodyState& body = *state.body;
        // With the body at (10, 0, 0) and the collider at (10, 2, 0), both unrotated, the part
        // sits at (0, 2, 0). That stays the same while the two move together, so the compound is
        // left alone.
        Quaternion inverse = Quaternion::Inverse(body.rotation);
        position = inverse * (position - body.position);
        rotation = inverse * rotation;
    }
    bool shapeChanged = UpdateShape(state, scale);
    if (shapeChanged) {
        if (state.body && !state.trigger) {
            state.body->compoundDirty = true;
        } else if (state.object) {
            // The object leaves the world before its shape is swapped. Clearing posed then sends
            // the code on to PlaceObject, which adds it again once there is a shape.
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
        // A compound marked dirty is rebuilt at the end of SyncIn from the pose just stored, so
        // moving the child now would be wasted.
        if (!body.compoundDirty && state.childIndex >= 0) {
            btTransform local(ToBt(rotation),
                              ToBt(position + rotation * state.shapeOffset - body.com));
            body.compound->updateChildTransform(state.childIndex, local, true);
        }
        return;
    }
    PlaceObject(state, position, rotation);
}

// A collider's own object (static, trigger, or a body's trigger) at its new pose.
void PhysicsWorld::Impl::PlaceObject(ColliderState& state, const Vector3& position,
                                     const Quaternion& rotation) {
    if (!state.object || !state.shape) return;
    btTransform pose(ToBt(rotation), ToBt(position + rotation * state.shapeOffset));
    if (state.kind == ColliderKind::Terrain) {
        // The heightfield is centred on its data's middle; the terrain's corner is at the
        // object's position and it is never rotated.
        TerrainData* data = static_cast<TerrainCollider*>(state.collider)->terrainData().get();
        Vector3 size = data ? data->size() : Vector3();
        // A terrain of size (100, 20, 100) at the origin gets its centre at (50, 10, 50).
        pose = btTransform(btQuaternion::getIdentity(), ToBt(position + size * 0.5f));
    }
    state.object->setWorldTransform(pose);
    if (state.inWorld)
        world->updateSingleAabb(state.object.get());
    else
        AddToWorld(state);
}

void PhysicsWorld::Impl::ApplyForces(BodyState& state, float) {
    if (state.kinematic) {
        state.force = state.torque = Vector3();
        return;
    }
    // A sleeping body ignores forces, so it is woken first, but not for a zero force, which would
    // keep it awake for nothing. Forces are cleared after each call and so act for one step.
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
    // Sample indices become world positions: over 256 units with 129 samples a cell is 2 wide, so
    // samples 32 to 64 cover 64 to 128 from the corner. The changed chunks share one box, so two
    // digs far apart also wake bodies between them. The extra unit in height catches bodies
    // resting on the surface.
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
        // Takes the centre of mass out again: origin (10, 1, 0) with com (0, 1, 0) and no rotation
        // gives (10, 0, 0). A non-finite result is dropped, and the transform keeps its last pose.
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

} // namespace platform

/*
 * Answers ray and sphere queries against the current physics world and gives access to its
 * gravity. The ray queries all go through Cast, which checks the input, syncs the world, runs
 * Bullet's ray test with QueryRay as the callback, then scales and sorts the hits. OverlapSphere
 * runs a contact test with a temporary probe object instead. Both kinds map a Bullet object back
 * to a ColliderState and filter it by layer and trigger state before reporting it.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletState.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Physics::queriesHitTriggers = true;

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// Rays longer than this lose all precision in single floats; nothing in a level is further.
constexpr float kLongestRay = 1.0e5f;

// UseGlobal reads the static flag at the time of the query, so a change to it applies from the
// next query on.
bool SeeTriggers(QueryTriggerInteraction triggers) {
    return triggers == QueryTriggerInteraction::Collide ||
           (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

bool Accepts(const ColliderState* state, int layerMask, bool triggers) {
    if (!state || !state->collider) return false;
    if (state->trigger && !triggers) return false;
    int layer = state->collider->gameObject()->layer;
    // The range test must come before the shift, which is undefined for a negative count or one of
    // 32 and more. Layer 2 tests bit value 4, which the default ray mask leaves out.
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer));
}

// Tells whether a hit's index may name a triangle instead of a part of the body. A mesh built as a
// convex hull has no such triangles and does not count.
bool IsConcave(const ColliderState* state) {
    return state->kind == ColliderKind::Terrain ||
           (state->kind == ColliderKind::Mesh && !state->builtAsConvex);
}

/// Every hit on an accepted collider; with `closestOnly` the search narrows as it goes.
struct QueryRay : btCollisionWorld::RayResultCallback {
    PhysicsWorld::Impl& impl;
    btVector3 from, to;
    int layerMask;
    bool triggers;
    bool closestOnly;
    std::vector<RaycastHit> hits;

    QueryRay(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, int mask,
             bool triggers, bool closestOnly)
        : impl(impl), from(from), to(to), layerMask(mask), triggers(triggers),
          closestOnly(closestOnly) {
        // Exact hits on large convex shapes (see the wheel rays).
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // These groups let Bullet pass over trigger objects early. Layers are left to Accepts,
        // because they belong to each collider's object and the parts of one body can differ.
        m_collisionFilterGroup = kQuery;
        m_collisionFilterMask =
            kStaticSolid | kBodySolid | (triggers ? kStaticTrigger | kBodyTrigger : 0);
    }

    // Bullet calls this for each candidate, and the returned fraction limits the rest of the
    // search. A rejected collider returns the limit unchanged, so it does not hide what lies
    // behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        btVector3 point = from.lerp(to, result.m_hitFraction);
        const btCollisionObject* object = result.m_collisionObject;
        ColliderState* state = nullptr;
        auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
        if (owner && !owner->collider && owner->body && result.m_localShapeInfo) {
            // A part of a body: the shape info names the child unless the child is a triangle
            // mesh (then it names the triangle and the part is found by position).
            int index = result.m_localShapeInfo->m_triangleIndex;
            const auto& solids = owner->body->solids;
            if (result.m_localShapeInfo->m_shapePart == -1 && index >= 0 &&
                index < static_cast<int>(solids.size()) && !IsConcave(solids[index]))
                state = solids[index];
        }
        // Reached for single-collider objects, for concave parts and when no usable child index
        // came with the hit.
        if (!state) state = impl.ColliderAt(object, point);
        if (!Accepts(state, layerMask, triggers)) return m_closestHitFraction;
        // A local normal is a direction, so only the object's rotation is applied to it, not its
        // position.
        btVector3 normal = normalInWorld
                               ? result.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = FromBt(point);
        hit.normal = FromBt(normal.normalized());
        hit.collider = state->collider;
        hit.distance = result.m_hitFraction; // scaled to metres by the caller
        if (closestOnly) {
            // Only a strictly nearer hit replaces the current one, so of two hits at the same
            // fraction the first reported stays.
            if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            hits.assign(1, hit);
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = object;
            return result.m_hitFraction;
        }
        // One collider can be reported several times, for instance through several triangles of a
        // mesh. Its nearest hit is kept: fractions 0.4 and then 0.3 leave a single entry at 0.3.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RaycastHit& h) { return h.collider == hit.collider; });
        if (same == hits.end())
            hits.push_back(hit);
        else if (hit.distance < same->distance)
            *same = hit;
        return m_closestHitFraction;
    }
};

// The queries get their world here so that Sync has run before Bullet is asked. The result is null
// when there is no current physics world, and the queries then return nothing.
PhysicsWorld* Ready() {
    PhysicsWorld* physics = PhysicsWorld::CurrentOrNull();
    if (physics) physics->Sync();
    return physics;
}

bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance,
                Vector3& unit) {
    // An infinite distance is accepted, since it is capped below; only NaN is refused for it.
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        !std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z) ||
        std::isnan(maxDistance)) {
        Log::Warning("Physics: ray with a non-finite origin or direction ignored");
        return false;
    }
    // The threshold applies to the squared length, so directions shorter than 1e-10 count as
    // having none. This case and a distance of zero or less fail without a warning.
    if (direction.sqrMagnitude() < 1e-20f || maxDistance <= 0) return false;
    unit = direction.normalized();
    // The cap is written back to the caller, because Cast uses the same value for the ray's end
    // and for scaling the hits.
    maxDistance = std::min(maxDistance, kLongestRay);
    return true;
}

std::vector<RaycastHit> Cast(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers, bool closestOnly) {
    Vector3 unit;
    if (!PrepareRay(origin, direction, maxDistance, unit)) return {};
    PhysicsWorld* physics = Ready();
    if (!physics) return {};
    btVector3 from = ToBt(origin), to = ToBt(origin + unit * maxDistance);
    QueryRay ray(physics->impl(), from, to, layerMask, SeeTriggers(triggers), closestOnly);
    physics->impl().world->rayTest(from, to, ray);
    // The direction has unit length, so a fraction times the ray's length is a distance in metres:
    // 0.25 on a 40 m ray is 10.
    for (RaycastHit& hit : ray.hits)
        hit.distance *= maxDistance;
    // Bullet does not report hits in order of distance, so the nearest-first order is made here.
    std::sort(ray.hits.begin(), ray.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The hits are a member of a local object, which a plain return would copy.
    return std::move(ray.hits);
}

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto hits = Cast(origin, direction, maxDistance, layerMask, triggers, true);
    // On a miss the caller's hit keeps whatever it held before.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Cast(origin, direction, maxDistance, layerMask, triggers, false);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(radius) || radius < 0) {
        Log::Warning("Physics: OverlapSphere with a non-finite position or radius ignored");
        return found;
    }
    PhysicsWorld* physics = Ready();
    if (!physics) return found;
    PhysicsWorld::Impl& impl = physics->impl();
    // A radius of zero is allowed and becomes a tiny sphere, which makes the query a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world. It and its sphere live on the stack and are needed only
    // until the contact test returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    bool seeTriggers = SeeTriggers(triggers);

    // A local class cannot read the enclosing function's variables, so the query's settings and
    // result list are handed over through these members.
    struct Callback : btCollisionWorld::ContactResultCallback {
        PhysicsWorld::Impl* impl;
        const btCollisionObject* probe;
        int layerMask;
        bool triggers;
        std::vector<Collider*>* found;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                                 int indexA, const btCollisionObjectWrapper* b, int,
                                 int indexB) override {
            // A positive distance is a gap; up to 0.1 mm still counts as touching.
            if (point.getDistance() > 1e-4f) return 0;
            // Bullet may pass the probe as either side, so the other object, its index and its
            // contact point are all chosen by this test.
            bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObject* other =
                probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            int index = probeIsA ? indexB : indexA;
            ColliderState* state = impl->ColliderOf(other, index);
            // On a concave part the index may name a triangle, so a state found through it can be
            // the wrong part. The contact position decides instead.
            if (!state || IsConcave(state))
                state = impl->ColliderAt(other, probeIsA ? point.getPositionWorldOnB()
                                                         : point.getPositionWorldOnA());
            if (!Accepts(state, layerMask, triggers)) return 0;
            // A collider can touch the sphere at several points but is listed once.
            if (std::find(found->begin(), found->end(), state->collider) == found->end())
                found->push_back(state->collider);
            return 0;
        }
    } callback;
    callback.impl = &impl;
    callback.probe = &probe;
    callback.layerMask = layerMask;
    callback.triggers = seeTriggers;
    callback.found = &found;
    callback.m_collisionFilterGroup = kQuery;
    callback.m_collisionFilterMask =
        kStaticSolid | kBodySolid | (seeTriggers ? kStaticTrigger | kBodyTrigger : 0);
    impl.world->contactTest(&probe, callback);
    return found;
}

Vector3 Physics::gravity() {
    World* world = World::CurrentOrNull();
    // Without a world this reports a default, while SetGravity drops its value and keeps nothing
    // for a world started later.
    return world ? PhysicsWorld::For(*world).gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& value) {
    if (World* world = World::CurrentOrNull()) PhysicsWorld::For(*world).SetGravity(value);
}

} // namespace platform

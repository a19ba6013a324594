// After each step: the touching pairs are collected from the contact manifolds, compared
// with the last step's, and the enter, stay and exit messages are sent to the behaviours.

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletState.h"

#include <algorithm>

namespace platform {

// -----------------------------------------------------------------------------------------
// Contacts and messages

ColliderState* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object,
                                              int childIndex) const {
    // The user pointer leads to an ObjectOwner, which names either a single collider or a body
    // with a list of solid parts. An object without one yields no collider.
    auto* owner = static_cast<const ObjectOwner*>(object->getUserPointer());
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (!owner->body) return nullptr;
    const auto& solids = owner->body->solids;
    // With a single part the index is not consulted, so it does no harm if it names a triangle.
    if (solids.size() == 1) return solids[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
    // An index outside the list gives null, and CollectPairs then skips the contact.
    return nullptr;
}

ColliderState* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* object,
                                              const btVector3& point) const {
    // Works like ColliderOf but tells the parts of a body apart by position, for callers whose
    // index may name a triangle.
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
        // The strict comparison keeps the earlier part when two boxes are equally near, as can
        // happen where boxes overlap. The answer is therefore a best guess by box, not by exact
        // shape.
        if (d < bestDistance) {
            bestDistance = d;
            best = part;
        }
    }
    return best;
}

void PhysicsWorld::Impl::CollectPairs() {
    // The last step's list becomes the one to compare with, and the older list's memory is reused.
    // Collecting twice without dispatching in between would lose the enters and exits of the first
    // collection.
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
            // A side that resolves to no collider, or both sides resolving to the same one, makes
            // no pair.
            if (!a || !b || a == b) continue;
            bool trigger = a->trigger || b->trigger;
            // Triggers report overlap only; solid contacts within a small gap count as touching
            // so that resting objects do not flicker between enter and exit.
            if (point.getDistance() > (trigger ? 0.0f : 0.02f)) continue;
            // Ordering by id gives each pair one key however Bullet lists the bodies: ids 7 and 3
            // become (3, 7), just as 3 and 7 do. The merge in DispatchMessages depends on this.
            bool swapped = a->id > b->id;
            ColliderState* first = swapped ? b : a;
            ColliderState* second = swapped ? a : b;
            PairEntry* entry = nullptr;
            // Several points, possibly from different manifolds, can belong to one collider pair
            // and are merged into one entry. The list is still unsorted at this stage, hence the
            // linear search.
            for (auto& existing : pairs)
                if (existing.a == first->id && existing.b == second->id) {
                    entry = &existing;
                    break;
                }
            if (!entry) {
                pairs.emplace_back();
                // Taken after the list has grown, since growth can move the entries. The pointer
                // is used only within this pass of the loop.
                entry = &pairs.back();
                entry->a = first->id;
                entry->b = second->id;
                entry->first = first;
                entry->second = second;
                entry->trigger = trigger;
            }
            // For a trigger pair its existence is enough; points and impulse stay empty.
            if (trigger) continue;
            Vector3 normalOnB = FromBt(point.m_normalWorldOnB); // from B towards A
            // Seen from `first`: the normal points from the other side towards first.
            Vector3 normal = first == a ? normalOnB : normalOnB * -1.0f;
            // The impulse is summed before the capacity test below, so it covers every touching
            // point even when the point array is full.
            entry->impulse += normal * point.getAppliedImpulse();
            if (entry->pointCount < entry->points.size()) {
                // The two surfaces' contact positions differ by the gap or overlap, so the middle
                // is stored.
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
    // Turns one pair into two messages, one for each side. Both carry the same pair data, stored
    // as the first collider sees it; only selfIsFirst differs, and CollisionOf flips the signs
    // from it.
    auto add = [this](PendingMessage::Kind kind, const PairEntry& pair, bool withContacts) {
        PendingMessage forFirst;
        forFirst.kind = kind;
        forFirst.trigger = pair.trigger;
        forFirst.selfIsFirst = true;
        forFirst.self = pair.first->collider;
        forFirst.other = pair.second->collider;
        forFirst.hasContacts = withContacts && !pair.trigger;
        // Copied, because SendExitsFor can erase entries from the pair list while messages are
        // still being delivered.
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
        // With previous pairs (1,2) and (3,4) and current pairs (1,2) and (2,5), the walk gives
        // Stay for (1,2), Enter for (2,5) and Exit for (3,4).
        if (j >= previousPairs.size() || (i < pairs.size() && pairs[i] < previousPairs[j])) {
            add(PendingMessage::Enter, pairs[i++], true);
        } else if (i >= pairs.size() || previousPairs[j] < pairs[i]) {
            add(PendingMessage::Exit, previousPairs[j++], false);
        } else {
            // The current entry is used, not the previous one, so a Stay message carries this
            // step's contacts.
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
    // Messages are gathered in a local list and sent only after the loop, because a handler may
    // change the pair list and would invalidate the iterator. The shared message list is not used,
    // as DispatchMessages may be walking it at that moment.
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
        // Without the erase, the next comparison would find the pair gone and send a second exit.
        it = pairs.erase(it);
    }
    for (const PendingMessage& message : exits)
        if (message.self && message.self->state_) Deliver(message);
}

namespace {

/// Calls the behaviour's handler for this message.
void Notify(Behaviour& behaviour, const PendingMessage& message, Collider& other,
            const Collision& collision) {
    Behaviour* b = &behaviour;
    // Trigger handlers get only the other collider; Deliver leaves the collision at its defaults
    // for them.
    if (message.trigger) {
        switch (message.kind) {
        case PendingMessage::Enter:
            GuardedCall("OnTriggerEnter", b, [&] { b->OnTriggerEnter(other); });
            break;
        case PendingMessage::Stay:
            GuardedCall("OnTriggerStay", b, [&] { b->OnTriggerStay(other); });
            break;
        case PendingMessage::Exit:
            GuardedCall("OnTriggerExit", b, [&] { b->OnTriggerExit(other); });
            break;
        }
        return;
    }
    switch (message.kind) {
    case PendingMessage::Enter:
        GuardedCall("OnCollisionEnter", b, [&] { b->OnCollisionEnter(collision); });
        break;
    case PendingMessage::Stay:
        GuardedCall("OnCollisionStay", b, [&] { b->OnCollisionStay(collision); });
        break;
    case PendingMessage::Exit:
        GuardedCall("OnCollisionExit", b, [&] { b->OnCollisionExit(collision); });
        break;
    }
}

} // namespace

Collision PhysicsWorld::Impl::CollisionOf(const PendingMessage& message) {
    Collision collision;
    // Both colliders are used without a null test here, so the caller must have checked them, as
    // Deliver does.
    Collider* self = message.self.get();
    Collider* other = message.other.get();
    collision.collider = other;
    collision.thisCollider = self;
    collision.gameObject = other->gameObject();
    collision.rigidbody = other->attachedRigidbody();
    if (message.hasContacts) {
        // Stored normals and impulse point towards the first collider. For the second they are
        // reversed: a normal of (0, 1, 0) becomes (0, -1, 0).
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
    // A collider without a body counts as standing still. One falling at (0, -3, 0) onto static
    // ground therefore sees a relative velocity of (0, 3, 0).
    auto before = [](Rigidbody* body) {
        return body && body->state_ ? body->state_->velocityBefore : Vector3();
    };
    collision.relativeVelocity = before(theirs) - before(mine);
    return collision;
}

void PhysicsWorld::Impl::Deliver(const PendingMessage& message) {
    Collider* self = message.self.get();
    Collider* other = message.other.get();
    if (!self || !other) return;
    // Each nesting depth has its own receiver list, and it must exist before DeliverTo indexes it
    // by the current depth.
    if (static_cast<int>(receiverScratch.size()) <= dispatchDepth)
        receiverScratch.resize(static_cast<size_t>(dispatchDepth) + 1);
    Collision collision;
    if (!message.trigger) collision = CollisionOf(message);
    // The collider's own object is told first, then its body's object if that is a different one.
    // A collider on a child is thus heard on both, and one beside its body is not told twice.
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    if (Rigidbody* body = self->attachedRigidbody())
        if (body->gameObject() != receivers[0]) receivers[1] = body->gameObject();
    for (GameObject* receiverObject : receivers)
        if (receiverObject) DeliverTo(*receiverObject, message, collision);
}

void PhysicsWorld::Impl::DeliverTo(GameObject& receiverObject, const PendingMessage& message,
                                   const Collision& collision) {
    // Held as a Ref so that the loop below can notice when a handler has destroyed the object.
    Ref<GameObject> receiver = &receiverObject;
    if (!receiver || receiver->IsDestroyPending() || !receiver->activeInHierarchy()) return;
    auto& behaviours = receiverScratch[static_cast<size_t>(dispatchDepth)];
    // Handlers may add or remove components, so the calls run over a list taken beforehand. A
    // behaviour added by a handler does not get this message from this object.
    behaviours.clear();
    for (const auto& component : receiver->components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            behaviours.emplace_back(behaviour);
    // Raised before the first handler runs, so that a nested delivery fills the next list and
    // leaves this one intact. It must be lowered again after the loop, or later deliveries would
    // keep using deeper lists.
    ++dispatchDepth;
    // By index into this depth's list: a handler may deliver messages of its own, which use
    // the next depth's list (and may grow the outer vector).
    for (size_t k = 0; k < receiverScratch[static_cast<size_t>(dispatchDepth - 1)].size(); ++k) {
        Behaviour* behaviour = receiverScratch[static_cast<size_t>(dispatchDepth - 1)][k].get();
        // Re-checked before every call: an earlier receiver may have switched things off.
        if (!behaviour || behaviour->IsDestroyPending() || !receiver ||
            !receiver->activeInHierarchy() || !message.other)
            continue;
        Notify(*behaviour, message, *message.other.get(), collision);
    }
    --dispatchDepth;
}

} // namespace platform

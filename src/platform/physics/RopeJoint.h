#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

struct RopeState;

/// Hangs this object's Rigidbody on a rope of fixed length from an anchor point (a crane's
/// hook block, a boom tip). The rope is a point-to-point link inside the physics step: the
/// load swings when the anchor moves or stops, never stretches, and its swing relative to
/// the anchor dies away at `swingDamping`. The anchor is followed every step, with its speed,
/// so a slewing or driving machine carries the load along; the anchor takes no force back.
///
/// The rope is tied at `hangPoint` (a point in this body's local frame, the top of the hook or
/// ball); while taut, the load turns with its swing like a real pendulum. A rope only pulls:
/// a load that rests on the ground or bounces up is free until the rope is taut again.
class RopeJoint : public Behaviour {
    GW_OBJECT(RopeJoint, Behaviour)
public:
    ~RopeJoint() override;

    Ref<Transform> anchor; ///< the point the rope hangs from; without one the body is free
    /// Metres from the anchor to hangPoint. Zero or less: taken from the pose when the rope
    /// first holds the body.
    float length = 0;
    Vector3 hangPoint;         ///< local point of this body the rope is tied to
    float swingDamping = 1.5f; ///< 1/s: how fast the swing relative to the anchor dies away

    /// Changes the rope's length (a hoist); non-finite or negative values are refused.
    void SetLength(float metres);
    /// Distance now between the anchor and the tie point (metres), or 0 without an anchor.
    float CurrentLength() const;
    /// The tie point in world space.
    Vector3 WorldHangPoint() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* world_ = nullptr;
    RopeState* state_ = nullptr;
};

} // namespace platform

#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

class PhysicsWorld;
struct BodyState;

GW_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

/// A simulated body. Its colliders are the ones on its object and on descendants without a
/// body of their own. A dynamic body drives its transform after every physics step; a
/// kinematic one follows its transform (or MovePosition / MoveRotation) and pushes others.
/// Moving the transform by code (position, parent) teleports the body at the next step.
class Rigidbody : public Behaviour {
    GW_OBJECT(Rigidbody, Behaviour)
public:
    ~Rigidbody() override;

    float mass = 1;            ///< kg, must be positive
    float drag = 0;            ///< 1/s, linear velocity damping
    float angularDrag = 0.05f; ///< 1/s
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    /// Local centre of mass; used when automaticCenterOfMass is off (setting centerOfMass in
    /// code turns it off), else the volume-weighted centre of the colliders.
    Vector3 centerOfMass;
    bool automaticCenterOfMass = true;

    Vector3 velocity() const; ///< m/s
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const; ///< rad/s
    void SetAngularVelocity(const Vector3& value);
    void SetCenterOfMass(const Vector3& local);
    /// World centre of mass.
    Vector3 worldCenterOfMass() const;

    void SetIsKinematic(bool value) { isKinematic = value; }
    void SetMass(float value) { mass = value; }

    /// The body's pose (the transform's after the last step).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves a kinematic body there during the next step (others are pushed); a dynamic body
    /// is placed there at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    /// Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    bool Finite(const Vector3& value, const char* what) const;

    PhysicsWorld* world_ = nullptr;
    BodyState* state_ = nullptr;
};

} // namespace platform

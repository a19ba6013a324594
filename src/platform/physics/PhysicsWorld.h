#pragma once

#include "platform/math/Vector3.h"

#include <memory>

namespace platform {

class Collider;
class Rigidbody;
class World;

/// The simulation of one platform::World, made on first use and stepped inside each fixed
/// step (FrameHook::PhysicsStep): bodies and colliders are synchronised from their transforms,
/// the simulation advances, dynamic bodies write their poses back, and trigger and collision
/// messages are sent on the main thread once the step is done.
class PhysicsWorld {
public:
    /// The physics of a world (made on first use; it lives as long as the world).
    static PhysicsWorld& For(World& world);
    /// The physics of the current world, or null when it has none yet.
    static PhysicsWorld* CurrentOrNull();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One step of dt seconds with message dispatch (the frame hook calls it).
    void Step(float dt);
    /// Brings Bullet up to date with the scene without stepping (queries call it).
    void Sync();

    Vector3 gravity() const;
    void SetGravity(const Vector3& value);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    PhysicsWorld();
    std::unique_ptr<Impl> impl_;
};

} // namespace platform

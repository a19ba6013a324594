/*
 * Moves, ages and removes particles each frame, then emits new ones from the object's position.
 * Play and Stop switch the flags that Update reads; Update itself ends emission when a cycle
 * without looping runs out. Particles live in world space once emitted, so they do not follow the
 * object, and they keep moving after Stop because Update advances them whatever the flags say.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/EnabledSet.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(ParticleSystem) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("emissionRate", &ParticleSystem::emissionRate);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
}

float ParticleSystem::Random01() {
    // A small generator of its own keeps every run of a scene the same.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The low 24 bits fit a float exactly, so the result runs from 0 up to 16777215 / 16777216 and
    // never reaches 1. The state must not be 0, since the shifts and XORs would then give 0 for
    // good.
    return (seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        if (!system->playing_) system->cycleTime_ = 0;
        system->playing_ = true;
        system->emitting_ = true;
        system->playStateSet_ = true;
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->playing_ = false;
        system->emitting_ = false;
        // Drops the fraction of a particle still owed, so the next Play starts from nothing.
        system->emitDebt_ = 0;
        system->playStateSet_ = true;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren))
        system->particles_.clear();
}

void ParticleSystem::OnEnable() { EnabledSet<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { EnabledSet<ParticleSystem>::Remove(this); }

void ParticleSystem::Start() {
    // Play or Stop called before the first frame wins over playOnAwake.
    if (playOnAwake && !playStateSet_) Play(false);
    playStateSet_ = true;
}

// Works whether or not the system is playing. Particles beyond maxParticles are dropped, not kept
// for later.
void ParticleSystem::Emit(int count) {
    Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rotation = t->rotation();
    float halfAngle = std::clamp(shapeAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction spread evenly over the cap of the cone around local forward.
        float cosAngle = 1 - Random01() * (1 - std::cos(halfAngle));
        float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
        float turn = Random01() * 2 * Mathf::PI;
        Vector3 local(sinAngle * std::cos(turn), sinAngle * std::sin(turn), cosAngle);
        Particle particle;
        particle.position = origin;
        particle.velocity = rotation * local * startSpeed;
        // The floor keeps ColorOf and SizeOf from dividing by zero.
        particle.lifetime = std::max(startLifetime, 1e-3f);
        particles_.push_back(particle);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& particle : particles_) {
        particle.age += dt;
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
    }
    // Removing the dead before emitting makes room under maxParticles, and particles emitted below
    // start at age 0, not yet moved.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        cycleTime_ += dt;
        // The frame that ends the cycle still emits its share, since the flag is not tested again
        // below.
        if (!loop && cycleTime_ >= duration) emitting_ = false;
        emitDebt_ += emissionRate * dt;
        // Whole particles are emitted and the fraction is carried over. At 10 per second and
        // frames of 0.016 s the debt grows by 0.16, so the seventh frame reaches 1.12, emits one
        // and keeps 0.12.
        int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Emit(count);
    }
    // A finished cycle stays "playing" until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

// A particle at age 0.5 of 2 seconds is a quarter through its life, so sizes 0.5 to 1 give 0.625.
float ParticleSystem::SizeOf(const Particle& particle) const {
    return Mathf::Lerp(startSize, endSize, particle.age / particle.lifetime);
}

} // namespace platform

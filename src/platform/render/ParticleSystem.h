#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

/// A simple emitter of camera-facing particles (dust, exhaust, sparks). Particles leave the
/// object's position within a cone around its forward (up when shapeAngle is 180: every
/// direction), live startLifetime seconds, and shrink or grow and change colour over their
/// life. The simulation runs on game time, headless too, so isPlaying is always honest.
class ParticleSystem : public Behaviour {
    GW_OBJECT(ParticleSystem, Behaviour)
public:
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;      ///< seconds of emission of one cycle when not looping
    float emissionRate = 10; ///< particles per second
    float startLifetime = 2; ///< seconds
    float startSpeed = 2;    ///< world units per second
    float startSize = 0.5f;  ///< world units
    float endSize = 1;       ///< world units, at the end of a particle's life
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0); ///< colour at the end of life (fading out by default)
    float gravityModifier = 0;          ///< multiples of 9.81 m/s² pulling particles down
    float shapeAngle = 25;              ///< half angle of the emission cone, degrees
    int maxParticles = 1000;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;      ///< seconds
        float lifetime = 1; ///< seconds
    };

    /// Starts emitting (again); with children, their particle systems too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles already out live on. isPlaying is false from here on.
    void Stop(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits count particles at once.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size of a particle at its age.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    float Random01();
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool playStateSet_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t seed_ = 0x9E3779B9u;
};

} // namespace platform

#pragma once
// A particle emitter: short-lived coloured billboards (sparks, puffs, dust, confetti) thrown out
// of its object's placement, stepped on game time in the update phase and drawn by the renderer
// in one blended batch per emitter.
//
// Contract:
// - Play() restarts the emitter from nothing: live particles are dropped, Burst particles leave
//   at once, and Rate particles a second follow for Duration seconds (again and again while
//   Loop). Enabling the component plays it when PlayOnEnable, so a pooled effect switched on
//   again starts afresh; disabling it drops every particle.
// - At most MaxParticles live at once; what would go beyond is not emitted (not queued).
// - Every draw comes from the emitter's own generator, seeded on each Play from Seed, the number
//   of plays so far and where it plays: the same run gives the same particles, and the game's
//   own random sequence is never touched.
// - A frame of no game time (a paused or held clock) moves nothing and emits nothing.
// - Directions are in the object's axes: a cone opens around its forward (+Z) axis, a ring lies
//   across it. Particles live in world space unless WorldSpace is off, in which case they move
//   with the object.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/random/Random.h"

namespace Engine {

enum class EmitterShape {
    Sphere,  // every way, from inside a ball of Radius
    Cone,    // within ConeAngle of forward, from a disc of Radius across it
    Ring,    // from a circle of Radius across forward, outwards, tilted towards forward by ConeAngle
};

inline constexpr EnumNames<EmitterShape, 3> EmitterShapeNames{{
    {EmitterShape::Sphere, "Sphere"},
    {EmitterShape::Cone, "Cone"},
    {EmitterShape::Ring, "Ring"},
}};

enum class ParticleLook {
    Disc,      // a round blob with a soft edge (puffs, dust, glints)
    Spark,     // a streak drawn along its motion, longer the faster it goes
    Confetti,  // a flat square that spins and flutters
};

inline constexpr EnumNames<ParticleLook, 3> ParticleLookNames{{
    {ParticleLook::Disc, "Disc"},
    {ParticleLook::Spark, "Spark"},
    {ParticleLook::Confetti, "Confetti"},
}};

struct Particle {
    glm::vec3 position{0.0f};  // world space, or the object's space when not WorldSpace
    glm::vec3 velocity{0.0f};
    glm::vec4 tint{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;  // diameter at the start of its life, metres
    float spin = 0.0f;  // radians
    float spinSpeed = 0.0f;
};

class ParticleEmitter final : public Component {
public:
    OVERHEAD_TYPE("Engine.ParticleEmitter")

    bool PlayOnEnable = true;
    bool Loop = false;
    // Seconds that rate emission lasts after each Play (one cycle when looping).
    float Duration = 0.0f;
    float Rate = 0.0f;   // particles a second while emitting
    int32_t Burst = 10;  // particles at each Play (and each loop cycle)
    int32_t MaxParticles = 64;
    glm::vec2 Lifetime{0.5f, 1.0f};   // seconds, drawn between the two
    glm::vec2 Speed{1.0f, 3.0f};      // metres a second
    glm::vec2 Size{0.1f, 0.2f};       // diameter, metres
    glm::vec2 SpinSpeed{0.0f, 0.0f};  // degrees a second, either way
    EmitterShape Shape = EmitterShape::Sphere;
    float ConeAngle = 25.0f;  // degrees
    float Radius = 0.0f;
    float Gravity = 0.0f;  // metres a second squared, downwards in world space
    float Drag = 0.0f;     // share of the speed lost a second
    // Keys spaced evenly over a particle's life, linearly between: a multiplier of its size, and
    // its colour (alpha fades it). Empty means 1 and white.
    std::vector<float> SizeOverLife;
    std::vector<glm::vec4> ColorOverLife;
    // Each particle takes one of these at random as a tint of its colour; none means white.
    std::vector<glm::vec4> Colors;
    ParticleLook Look = ParticleLook::Disc;
    // For sparks: seconds of motion a streak spans (its length is speed × Stretch, at least its size).
    float Stretch = 0.05f;
    // Adds its light to what lies behind instead of covering it: glowing sparks and glints.
    bool Additive = false;
    bool WorldSpace = true;
    int32_t Seed = 0;

    void Play();
    // Ends the emission; the live particles run out their lives.
    void Stop() { emitting = false; }
    // Drops every live particle and ends the emission.
    void Clear();

    // Still emitting, or with particles alive.
    bool IsAlive() const { return emitting || !particles.empty(); }
    bool IsEmitting() const { return emitting; }
    const std::vector<Particle>& Particles() const { return particles; }
    // Particles emitted since the last Play.
    int64_t EmittedSincePlay() const { return emitted; }

    // The share of a particle's life gone (0 to 1), and what its curves give there.
    static float LifeFraction(const Particle& particle);
    float SizeAt(const Particle& particle) const;
    glm::vec4 ColorAt(const Particle& particle) const;
    // Where a particle is in world space, and its velocity there.
    glm::vec3 WorldPosition(const Particle& particle) const;
    glm::vec3 WorldVelocity(const Particle& particle) const;

    // Moves the particles on by `deltaTime` seconds of game time and emits what falls due; the
    // update phase calls it with the frame's game time.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override { Clear(); }
    void OnUpdate() override;

private:
    void Emit(int64_t count);
    Particle NewParticle();
    glm::vec3 NewDirection(glm::vec3& offset);

    std::vector<Particle> particles;
    Random random{0};
    uint32_t plays = 0;
    bool emitting = false;
    double cycleTime = 0.0;   // seconds into the current emission cycle
    int64_t rateEmitted = 0;  // particles the rate has made in this cycle, dropped ones included
    int64_t emitted = 0;
};

}  // namespace Engine

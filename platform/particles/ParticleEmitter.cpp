/*
 * Simulates one emitter's particles on the CPU and answers queries about how each looks and where
 * it is. Play reseeds the generator, empties the list and sends the burst through Emit. Advance
 * then ages, moves and emits in that order, so a particle first moves in the step after its birth.
 * Emit is the one place that adds to the list and applies the cap, building each particle with
 * NewParticle and NewDirection. The order of random draws decides the outcome, so adding or moving
 * a draw changes the particles that follow.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {

// Keys spaced evenly over [0, 1], linear between neighbours; `fallback` without keys.
template <typename T>
T Sample(const std::vector<T>& keys, float t, const T& fallback) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys.front();
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // The cap at the last but one key leaves index + 1 valid at t = 1: with three keys, at is 2,
    // index is 1, and the mix factor of 1 gives the last key. At t = 0.75, at is 1.5, halfway
    // between the second and third keys.
    const size_t index = std::min(static_cast<size_t>(at), keys.size() - 2);
    return glm::mix(keys[index], keys[index + 1], at - static_cast<float>(index));
}

uint64_t Mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    return value;
}

}  // namespace

void ParticleEmitter::OnEnable() {
    if (PlayOnEnable) Play();
}

void ParticleEmitter::OnUpdate() { Advance(Runtime::Current().Time().deltaTime); }

void ParticleEmitter::Play() {
    // Counted before seeding, so replaying in the same place still gives a different seed.
    ++plays;
    const glm::vec3 at = GetTransform().Position();
    uint64_t seed = Mix(static_cast<uint64_t>(static_cast<uint32_t>(Seed)) * 0x9E3779B97F4A7C15ULL + plays);
    for (const float coordinate : {at.x, at.y, at.z}) {
        uint32_t bits = 0;  // the browser's library has no std::bit_cast
        std::memcpy(&bits, &coordinate, sizeof bits);
        // Chained rather than summed, so the same numbers on different axes lead to different
        // seeds.
        seed = Mix(seed ^ bits);
    }
    random.Seed(seed);
    particles.clear();
    particles.reserve(static_cast<size_t>(std::max(MaxParticles, 0)));
    emitting = true;
    cycleTime = 0.0;
    rateEmitted = 0;
    emitted = 0;
    Emit(Burst);
    Trace& trace = Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("particles", {{"object", Owner().Path()}, {"burst", emitted}});
}

// Leaves the play count alone, so the next Play still gets a new seed.
void ParticleEmitter::Clear() {
    particles.clear();
    emitting = false;
}

void ParticleEmitter::Advance(float deltaTime) {
    if (deltaTime <= 0.0f) return;
    // Swap-and-pop keeps the order a function of the run alone, like everything else here.
    for (size_t i = 0; i < particles.size();) {
        Particle& particle = particles[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            // The last particle fills the gap and has not been aged yet, so i stays put for the
            // next pass to age it.
            particle = particles.back();
            particles.pop_back();
            continue;
        }
        ++i;
    }
    // Held at zero because a long step would otherwise reverse the motion: Drag 4 over 0.5 s gives
    // 1 - 2 = -1.
    const float keep = std::max(0.0f, 1.0f - Drag * deltaTime);
    // Local particles are rotated with the object when read, so gravity is turned the opposite way
    // here to stay downward in the world.
    const glm::vec3 gravity = WorldSpace
                                  ? glm::vec3(0.0f, -Gravity, 0.0f)
                                  : glm::inverse(GetTransform().Rotation()) * glm::vec3(0.0f, -Gravity, 0.0f);
    for (Particle& particle : particles) {
        particle.velocity = (particle.velocity + gravity * deltaTime) * keep;
        particle.position += particle.velocity * deltaTime;
        particle.spin += particle.spinSpeed * deltaTime;
    }
    if (!emitting) return;
    // The rate's share is counted from the time into the cycle, not summed frame by frame, so
    // rounding never gains or loses a particle over a cycle.
    const double duration = std::max(Duration, 0.0f);
    cycleTime += deltaTime;
    const double rated = std::max(Rate, 0.0f) * std::min(cycleTime, duration);
    // With Rate 10 and steps of 0.25 s, rated is 2.5 and then 5, so 2 and then 3 fall due. The
    // small addition keeps a product just under a whole number from losing a particle.
    const auto due = static_cast<int64_t>(rated + 1e-6) - rateEmitted;
    rateEmitted += due;
    Emit(due);
    if (cycleTime < duration) return;
    if (Loop && duration > 0.0) {
        // Keeps the overshoot: at 1.3 s of a 1 s cycle the next starts at 0.3 s, and the following
        // step emits for that time too.
        cycleTime = std::fmod(cycleTime, duration);
        rateEmitted = 0;
        Emit(Burst);
    } else {
        emitting = false;
    }
}

void ParticleEmitter::Emit(int64_t count) {
    // Room is negative if MaxParticles was lowered below the live count; the loop then does
    // nothing, and the clamp below keeps the total from falling.
    const auto room =
        static_cast<int64_t>(std::max(MaxParticles, 0)) - static_cast<int64_t>(particles.size());
    count = std::min(count, room);
    for (int64_t i = 0; i < count; ++i) particles.push_back(NewParticle());
    emitted += std::max<int64_t>(count, 0);
}

glm::vec3 ParticleEmitter::NewDirection(glm::vec3& offset) {
    const float cone = glm::radians(std::clamp(ConeAngle, 0.0f, 180.0f));
    const float turn = random.Range(0.0f, glm::two_pi<float>());
    const glm::vec3 around{std::cos(turn), std::sin(turn), 0.0f};
    switch (Shape) {
        case EmitterShape::Cone: {
            // Uniform over the cap of the unit sphere within the cone.
            const float cosine = random.Range(std::cos(cone), 1.0f);
            const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
            // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half
            // the Radius, which encloses a quarter of the area.
            offset = around * (Radius * std::sqrt(random.Value()));
            return {around.x * sine, around.y * sine, cosine};
        }
        case EmitterShape::Ring:
            offset = around * Radius;
            // An angle of 0 sends particles straight outwards, 90 straight forward, and more than
            // 90 tips them inwards.
            return around * std::cos(cone) + glm::vec3(0.0f, 0.0f, std::sin(cone));
        case EmitterShape::Sphere:
            break;
    }
    glm::vec3 direction = random.InsideUnitSphere();
    const float length = glm::length(direction);
    // A draw too near the centre has no dependable direction, so forward stands in and the
    // division stays away from zero.
    direction = length > 1e-4f ? direction / length : glm::vec3(0.0f, 0.0f, 1.0f);
    offset = direction * (Radius * std::cbrt(random.Value()));
    return direction;
}

Particle ParticleEmitter::NewParticle() {
    Particle particle;
    glm::vec3 offset{0.0f};
    const glm::vec3 direction = NewDirection(offset);
    const float speed = random.Range(Speed.x, Speed.y);
    // The floor keeps LifeFraction from dividing by zero.
    particle.lifetime = std::max(random.Range(Lifetime.x, Lifetime.y), 1e-3f);
    particle.size = std::max(random.Range(Size.x, Size.y), 0.0f);
    const float spin = glm::radians(random.Range(SpinSpeed.x, SpinSpeed.y));
    particle.spinSpeed = random.Value() < 0.5f ? -spin : spin;
    particle.spin = random.Range(0.0f, glm::two_pi<float>());
    if (!Colors.empty())
        particle.tint = Colors[static_cast<size_t>(random.Range(0, static_cast<int>(Colors.size())))];
    // The object's placement is applied once, at birth, so moving it later leaves these particles
    // where they are.
    if (WorldSpace) {
        const Transform& transform = GetTransform();
        const glm::quat rotation = transform.Rotation();
        particle.position = transform.Position() + rotation * offset;
        particle.velocity = rotation * direction * speed;
    } else {
        particle.position = offset;
        particle.velocity = direction * speed;
    }
    return particle;
}

float ParticleEmitter::LifeFraction(const Particle& particle) {
    return std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
}

float ParticleEmitter::SizeAt(const Particle& particle) const {
    return particle.size * Sample(SizeOverLife, LifeFraction(particle), 1.0f);
}

glm::vec4 ParticleEmitter::ColorAt(const Particle& particle) const {
    return particle.tint * Sample(ColorOverLife, LifeFraction(particle), glm::vec4(1.0f));
}

glm::vec3 ParticleEmitter::WorldPosition(const Particle& particle) const {
    if (WorldSpace) return particle.position;
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * particle.position;
}

// In local space this turns the velocity but leaves out the object's own movement.
glm::vec3 ParticleEmitter::WorldVelocity(const Particle& particle) const {
    return WorldSpace ? particle.velocity : GetTransform().Rotation() * particle.velocity;
}

}  // namespace Engine

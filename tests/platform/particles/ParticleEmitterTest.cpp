/*
 * Drives a particle emitter through a real runtime and checks what it emits, how long particles
 * live, where they go and how they look. In the fixture tests the effect object starts switched
 * off, gets its settings, and is then switched on, which starts play at once, before a frame runs.
 * Time then advances by frames of 1/60 s, and the tests read the emitter's particle list and
 * emission counter. The seed test builds a separate runtime for each run, so runs can be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleEmitter.h"

using namespace Engine;

namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    Runtime runtime;
    // The object is created inactive so that adding the emitter does not start it with default
    // settings. The members below depend on each other in declaration order: runtime, scene,
    // effect, emitter.
    Scene& scene = runtime.CreateScene("Test", [](Scene& s) { s.CreateObject("Effect").SetActive(false); });
    SceneObject& effect = *scene.FindObject("Effect");
    ParticleEmitter& emitter = effect.AddComponent<ParticleEmitter>();

    // Switches the effect on with the emitter set up by `configure`.
    template <typename Configure>
    void Start(Configure configure) {
        configure(emitter);
        effect.SetActive(true);
    }
};

std::vector<glm::vec3> Positions(const ParticleEmitter& emitter) {
    std::vector<glm::vec3> result;
    for (const Particle& particle : emitter.Particles()) result.push_back(particle.position);
    return result;
}

// Plays an emitter like the pooled sparks for 10 frames in a runtime of its own and returns
// where its particles are.
std::vector<glm::vec3> SparksAfterTenFrames(int32_t seed) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", [](Scene& s) { s.CreateObject("Effect"); });
    auto& emitter = scene.FindObject("Effect")->AddComponent<ParticleEmitter>();
    emitter.Seed = seed;
    emitter.Burst = 12;
    emitter.Shape = EmitterShape::Cone;
    emitter.Gravity = 9.8f;
    // The object is already active here, so an explicit Play() is needed for the run to begin with
    // the settings above.
    emitter.Play();
    runtime.RunFrames(10);
    return Positions(emitter);
}

}  // namespace

TEST_F(ParticleEmitterTest, BurstLivesItsLifetimeOnGameTimeAndTheRateFillsTheDuration) {
    Start([](ParticleEmitter& e) {
        e.Burst = 10;
        e.Rate = 60.0f;
        e.Duration = 0.5f;
        e.MaxParticles = 1000;
        e.Lifetime = {0.6f, 0.6f};
    });
    EXPECT_EQ(emitter.Particles().size(), 10u);
    runtime.RunFrames(30);  // 0.5 s: the rate has made exactly its 30
    EXPECT_EQ(emitter.EmittedSincePlay(), 40);
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_EQ(emitter.Particles().size(), 40u);
    runtime.RunFrames(6);  // the burst is 0.6 s old and gone; the rate's first ones live on
    EXPECT_LT(emitter.Particles().size(), 40u);
    EXPECT_GT(emitter.Particles().size(), 20u);
    // Frame 66 is 1.1 s: the rate stops at 0.5 s and its last particle lives 0.6 s more.
    runtime.RunFrames(30);
    EXPECT_TRUE(emitter.Particles().empty());
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(ParticleEmitterTest, NothingMovesOrEmitsWhileGameTimeStands) {
    Start([](ParticleEmitter& e) {
        e.Rate = 100.0f;
        e.Duration = 1.0f;
    });
    runtime.RunFrames(3);
    const std::vector<glm::vec3> before = Positions(emitter);
    const int64_t emitted = emitter.EmittedSincePlay();
    // A step of zero length stands for a frame in which game time does not move.
    emitter.Advance(0.0f);
    EXPECT_EQ(Positions(emitter), before);
    EXPECT_EQ(emitter.EmittedSincePlay(), emitted);
}

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanItsCapAndDropsWhatWouldGoBeyond) {
    Start([](ParticleEmitter& e) {
        e.Burst = 100;
        e.MaxParticles = 16;
        e.Rate = 600.0f;
        e.Duration = 0.25f;
        e.Lifetime = {0.1f, 0.1f};
    });
    EXPECT_EQ(emitter.Particles().size(), 16u);
    // Lifetimes of 0.1 s make the full emitter empty and refill in waves. At 10 particles a frame
    // it refills at about 0.1 and 0.2 s, and is full when the rate ends at 0.25 s. The last wave
    // is gone by about 0.32 s, before frame 20 at 0.33 s.
    for (int frame = 0; frame < 20; ++frame) {
        runtime.RunFrame();
        EXPECT_LE(emitter.Particles().size(), 16u);
    }
    // The rate ended at 0.25 s and nothing it could not place was kept for later.
    EXPECT_TRUE(emitter.Particles().empty());
    // The burst asks for 100 and the rate for 600 × 0.25 = 150; dropped particles are not counted
    // as emitted.
    EXPECT_LT(emitter.EmittedSincePlay(), 100 + 150);
}

TEST_F(ParticleEmitterTest, LoopingRepeatsTheBurstEachCycle) {
    Start([](ParticleEmitter& e) {
        e.Loop = true;
        e.Burst = 5;
        e.Duration = 0.25f;
        e.Lifetime = {10.0f, 10.0f};
    });
    // Frame 31 is at 0.517 s, so cycles have begun at 0, 0.25 and 0.5 s: three bursts of 5.
    runtime.RunFrames(31);  // just past two cycles
    EXPECT_EQ(emitter.EmittedSincePlay(), 15);
    EXPECT_TRUE(emitter.IsEmitting());
}

TEST(ParticleEmitterSeed, SameSeedSameParticlesAndAnotherSeedOthers) {
    const std::vector<glm::vec3> first = SparksAfterTenFrames(7);
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(SparksAfterTenFrames(7), first);
    EXPECT_NE(SparksAfterTenFrames(8), first);
}

TEST_F(ParticleEmitterTest, APooledCopySwitchedOnAgainStartsAfreshWithNewParticles) {
    Start([](ParticleEmitter& e) {
        e.Burst = 8;
        e.Lifetime = {5.0f, 5.0f};
    });
    runtime.RunFrames(20);
    const std::vector<glm::vec3> firstUse = Positions(emitter);
    effect.SetActive(false);
    EXPECT_TRUE(emitter.Particles().empty());
    runtime.RunFrames(20);
    effect.SetActive(true);
    ASSERT_EQ(emitter.Particles().size(), 8u);
    for (const Particle& particle : emitter.Particles()) EXPECT_EQ(particle.age, 0.0f);
    // The same 20 frames as in the first use, so a difference in positions comes from new draws
    // and not from age.
    runtime.RunFrames(20);
    EXPECT_NE(Positions(emitter), firstUse);
    // The game's own sequence is untouched by the emitter's draws.
    Random fresh(0);
    EXPECT_EQ(runtime.Rng().NextUInt(), fresh.NextUInt());
}

TEST_F(ParticleEmitterTest, ShapesSendParticlesWhereTheObjectPoints) {
    effect.GetTransform().SetRotation(EulerToQuat({270.0f, 0.0f, 0.0f}));  // forward turned straight up
    Start([](ParticleEmitter& e) {
        e.Burst = 50;
        e.Shape = EmitterShape::Cone;
        e.ConeAngle = 20.0f;
    });
    for (const Particle& particle : emitter.Particles()) {
        EXPECT_GT(glm::normalize(particle.velocity).y, 0.93f);  // cos 20°
    }
    emitter.Shape = EmitterShape::Ring;
    emitter.Radius = 2.0f;
    emitter.ConeAngle = 0.0f;
    // Play() on a running emitter must drop the cone's particles, or they would fail the ring
    // checks below.
    emitter.Play();
    for (const Particle& particle : emitter.Particles()) {
        EXPECT_NEAR(glm::length(particle.position), 2.0f, 1e-4f);
        EXPECT_NEAR(particle.position.y, 0.0f, 1e-4f);  // the ring lies flat, across forward
        EXPECT_NEAR(glm::dot(glm::normalize(particle.velocity), glm::normalize(particle.position)), 1.0f,
                    1e-4f);
    }
}

TEST_F(ParticleEmitterTest, SizeAndColourFollowTheirKeysOverLife) {
    Start([](ParticleEmitter& e) {
        e.Burst = 1;
        e.Size = {2.0f, 2.0f};
        e.Lifetime = {1.0f, 1.0f};
        e.SizeOverLife = {1.0f, 0.0f};
        e.ColorOverLife = {{1, 1, 1, 1}, {1, 0, 0, 1}, {1, 0, 0, 0}};
        e.Colors = {{0.5f, 1, 1, 1}};
    });
    // A copy, so its age can be set without touching the emitter.
    Particle particle = emitter.Particles().front();
    particle.age = 0.25f;
    // A quarter through life the size key is 0.75, times the start size 2.
    EXPECT_FLOAT_EQ(emitter.SizeAt(particle), 1.5f);
    // Three keys sit at 0, 0.5 and 1 of life, so 0.25 is halfway from white to red: (1, 0.5, 0.5,
    // 1). Multiplied by the start colour, red becomes 0.5 too.
    const glm::vec4 colour = emitter.ColorAt(particle);
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    EXPECT_FLOAT_EQ(colour.g, 0.5f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    particle.age = 1.0f;
    EXPECT_FLOAT_EQ(emitter.ColorAt(particle).a, 0.0f);
}

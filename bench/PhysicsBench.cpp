// One physics frame (one 0.02 s step) of N dynamic boxes on a static ground, through the engine
// (runtime, physics world, components, contact gathering and notifications) against bare Bullet
// stepping the same bodies, in two phases:
//  - falling (phase 0): the first three seconds from the start, where a quarter of the boxes rest
//    on the ground from the first step and the others land over the run;
//  - settled (phase 1): three seconds once every box has come to rest, after eight unmeasured
//    seconds.
// Both runs follow the same trajectory from the same start. In the engine each box is a root or,
// with "nested", sits three levels down under empty objects at the origin, which costs the engine
// its parent chain and bare Bullet nothing. One box in ten has a component that hears contacts.
// Bare Bullet runs twice: with Bullet's defaults (Bare_Step) and configured like the engine's
// world (BareMatched_Step: only awake bodies' bounds refreshed each step), the anchor that does
// the same work. Targets: engine / matched bare <= 1.15 at rest, <= 1.1 falling.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr int Steps = 150;          // three measured seconds
constexpr int SettlingSteps = 400;  // eight seconds: every box lands and falls asleep
constexpr float Step = Engine::Runtime::PhysicsStep;
constexpr float Friction = 0.6f;  // the engine's default collider friction

btVector3 BoxStart(int i, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float x = 1.5f * static_cast<float>(i % side - side / 2);
    const float z = 1.5f * static_cast<float>(i / side - side / 2);
    const float y = i % 4 == 0 ? 0.5f : 1.5f + 2.0f * static_cast<float>(i % 5);
    return {x, y, z};
}

// The engine's contact rule: a pair's friction and bounciness are the averages of its sides'.
btScalar Average(btScalar a, btScalar b) { return (a + b) * 0.5f; }
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return Average(a->getFriction(), b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return Average(a->getRestitution(), b->getRestitution());
}

// The engine's default angular drag of 0.05, as the Bullet damping it becomes.
float AngularDamping() { return 1.0f - std::pow(1.0f / (1.0f + 0.05f * Step), 1.0f / Step); }

// One measured frame of each side, kept out of line so that a profiler can count exactly the
// measured steps and not the settling ones (see docs/benchmarks.md).
[[gnu::noinline]] void EngineFrame(Engine::Runtime& runtime) { runtime.RunFrame(Step); }
[[gnu::noinline]] void BareFrame(btDiscreteDynamicsWorld& world) { world.stepSimulation(Step, 0, Step); }

// Counts contacts like a gameplay component would, so notifications reach user code.
class ContactCounter : public Engine::Component {
public:
    OVERHEAD_TYPE("Bench.ContactCounter")
    void OnCollisionBegin(const Engine::Collision&) override { ++count; }
    void OnCollisionStay(const Engine::Collision&) override { ++count; }
    int count = 0;
};

void Engine_Step(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::PhysicsWorld physics(runtime);
    runtime.CreateScene("Bench", [&](Engine::Scene& scene) {
        Engine::SceneObject& ground = scene.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Engine::BoxCollider>().SetSize({200, 1, 200});
        for (int i = 0; i < count; ++i) {
            Engine::SceneObject* parent = nullptr;
            for (int level = 0; state.range(2) == 1 && level < 3; ++level)
                parent = &scene.CreateObject("Shelf", parent);
            Engine::SceneObject& box = scene.CreateObject("Box", parent);
            const btVector3 p = BoxStart(i, count);
            box.GetTransform().SetPosition({p.x(), p.y(), p.z()});
            box.AddComponent<Engine::RigidBody>();
            box.AddComponent<Engine::BoxCollider>();
            if (i % 10 == 0) box.AddComponent<ContactCounter>();
        }
    });
    if (state.range(1) == 1) {
        for (int i = 0; i < SettlingSteps; ++i) runtime.RunFrame(Step);
    }
    for (auto _ : state) EngineFrame(runtime);
    state.counters["pairs"] = static_cast<double>(physics.TouchingPairCount());
}

void BareStep(benchmark::State& state, bool matched) {
    const int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    if (matched) world.setForceUpdateAllAabbs(false);  // as the engine's world
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](float mass, const btVector3& half, const btVector3& position) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(position);
        info.m_friction = Friction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& body = *bodies.back();
        if (mass > 0) {
            body.setDamping(0, AngularDamping());
            body.setCcdMotionThreshold(half.x());
            body.setCcdSweptSphereRadius(0.8f * half.x());
        }
        world.addRigidBody(&body);
    };
    add(0, {100, 0.5f, 100}, {0, -0.5f, 0});
    for (int i = 0; i < count; ++i) add(1, {0.5f, 0.5f, 0.5f}, BoxStart(i, count));

    if (state.range(1) == 1) {
        for (int i = 0; i < SettlingSteps; ++i) world.stepSimulation(Step, 0, Step);
    }
    for (auto _ : state) BareFrame(world);
    for (auto& body : bodies) world.removeRigidBody(body.get());
}

void Bare_Step(benchmark::State& state) { BareStep(state, false); }
void BareMatched_Step(benchmark::State& state) { BareStep(state, true); }

}  // namespace

// Arguments: body count, phase (0 falling, 1 settled), boxes nested three deep (0 or 1; bare
// Bullet runs the same world either way).
void Cases(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"bodies", "settled", "nested"});
    for (const int phase : {0, 1}) {
        for (const int count : {50, 200, 800}) bench->Args({count, phase, 0});
        bench->Args({200, phase, 1});
    }
    bench->Iterations(Steps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Bare_Step)->Apply(Cases);
BENCHMARK(BareMatched_Step)->Apply(Cases);
BENCHMARK(Engine_Step)->Apply(Cases);

BENCHMARK_MAIN();

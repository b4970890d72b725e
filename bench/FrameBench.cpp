// A whole headless frame of the shipped Level1 in play (the character steered in circles, lifting
// and throwing what it meets, people wandering, crates flying) against bare Bullet stepping the
// same bodies through the same frame time, in the same run. The bare world is a snapshot of the
// game's bodies after the same warm-up (see BareCopy).
// Target: Frame / BareStep <= 1.6.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace {

constexpr int WarmUpFrames = 240;
constexpr float FrameTime = Engine::Runtime::HeadlessFrameTime;

// The game started on Level1 and played for a while through the player's own input.
struct PlayedLevel {
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();
    Engine::Runtime runtime{7};
    Engine::ContentLoader loader{registry, OVERHEAD_CONTENT};
    std::optional<Overhead::EngineModules> modules;
    int frame = 0;

    PlayedLevel() {
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
        loader.LoadProject(runtime);
        modules.emplace(runtime);
        runtime.LoadScene("Game", Engine::LoadMode::Single);
        runtime.RunFrames(5);
        Engine::Input& input = Engine::Input::Current();
        input.InjectFingerDown(0, {540, 1700});
        runtime.RunFrame();
        input.InjectFingerUp(0);
        for (int i = 0; i < WarmUpFrames; ++i) Play();
    }

    // Circles of about 3 units, let go for a frame every second: walks into things and throws them.
    // Kept out of line so that a profiler can count exactly the measured frames (see the README).
    [[gnu::noinline]] void Play() {
        ++frame;
        const float t = static_cast<float>(frame) * FrameTime;
        const bool rest = frame % 60 == 0;
        Engine::Input::Current().InjectJoystick(rest ? 0.0f : std::cos(t), rest ? 0.0f : std::sin(t));
        runtime.RunFrame();
    }
};

void Frame(benchmark::State& state) {
    PlayedLevel level;
    for (auto _ : state) level.Play();
}

// The game's bodies after the warm-up, copied into a plain Bullet world: every enabled rigid
// body (kinematic ones, such as the resting ragdoll parts, placed anew each frame as the game
// places them) and every enabled collider without one. A body's shape is a box, capsule or sphere
// of its first enabled collider's world bounds; one without enabled colliders has no shape, as in
// the game.
struct BareCopy {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape empty;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> kinematic;

    explicit BareCopy(Engine::Runtime& runtime) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (Engine::RigidBody* body : runtime.FindAll<Engine::RigidBody>(false)) {
            if (!body->IsActiveAndEnabled()) continue;
            const Engine::Collider* first = nullptr;
            for (const Engine::Collider* c : body->AttachedColliders()) {
                if (c->IsActiveAndEnabled()) {
                    first = c;
                    break;
                }
            }
            btRigidBody& copy = Add(first, body->IsKinematic() ? 0.0f : body->Mass(), body->GetTransform().Position(),
                                    body->IsKinematic());
            if (body->IsKinematic()) {
                kinematic.push_back(&copy);
            } else {
                const glm::vec3 v = body->Velocity();
                copy.setLinearVelocity(btVector3(v.x, v.y, v.z));
            }
        }
        for (Engine::Collider* collider : runtime.FindAll<Engine::Collider>(false)) {
            if (collider->IsActiveAndEnabled() && !collider->AttachedRigidBody()) {
                Add(collider, 0.0f, collider->WorldBounds().Center());
            }
        }
    }
    ~BareCopy() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btRigidBody& Add(const Engine::Collider* collider, float mass, const glm::vec3& fallback, bool kinematic = false) {
        btCollisionShape* shape = &empty;
        glm::vec3 centre = fallback;
        if (collider) {
            const Engine::Bounds bounds = collider->WorldBounds();
            const glm::vec3 size = bounds.Size();
            centre = bounds.Center();
            if (dynamic_cast<const Engine::CapsuleCollider*>(collider)) {
                const float radius = 0.5f * std::min(size.x, size.z);
                shapes.push_back(std::make_unique<btCapsuleShape>(radius, std::max(0.0f, size.y - 2.0f * radius)));
            } else if (dynamic_cast<const Engine::SphereCollider*>(collider)) {
                shapes.push_back(std::make_unique<btSphereShape>(0.5f * size.x));
            } else {
                shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
            }
            shape = shapes.back().get();
        }
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f && shape != &empty) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(centre.x, centre.y, centre.z));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& copy = *bodies.back();
        if (collider && collider->IsTrigger()) {
            copy.setCollisionFlags(copy.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        if (kinematic) {
            // Bullet takes a massless body for static, which it never moves and lets sleep; a
            // kinematic one stays in the moving set and awake, as the game's do.
            copy.setCollisionFlags((copy.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            copy.setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(&copy);
        return copy;
    }

    [[gnu::noinline]] void Step() {
        for (btRigidBody* body : kinematic) body->setWorldTransform(body->getWorldTransform());
        world.stepSimulation(FrameTime, Engine::Runtime::MaxPhysicsStepsPerFrame, Engine::Runtime::PhysicsStep);
    }
};

void BareStep(benchmark::State& state) {
    PlayedLevel level;
    BareCopy bare(level.runtime);
    for (auto _ : state) bare.Step();
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
}

}  // namespace

BENCHMARK(BareStep)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Iterations(600)->Repetitions(5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

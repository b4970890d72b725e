// A whole headless frame of the shipped Level1 in play (the character steered in circles, lifting
// and throwing what it meets, people wandering, crates flying) against bare Bullet stepping the
// same bodies through the same frame time, in the same run: after each frame, copies of the
// game's Bullet objects take the state the frame left them in and are stepped alone (see
// BareMirror). Target: FramePerBareStep <= 1.6.

#include <benchmark/benchmark.h>

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"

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
        for (int i = 0; i < WarmUpFrames; ++i) Advance();
    }

    // One measured frame; kept out of line, and apart from the warm-up's, so that a profiler can
    // count exactly the measured frames (see the README).
    [[gnu::noinline]] void Play() { Advance(); }

private:
    // Circles of about 3 units, let go for a frame every second: walks into things and throws them.
    void Advance() {
        ++frame;
        const float t = static_cast<float>(frame) * FrameTime;
        const bool rest = frame % 60 == 0;
        Engine::Input::Current().InjectJoystick(rest ? 0.0f : std::cos(t), rest ? 0.0f : std::sin(t));
        runtime.RunFrame();
    }
};

// Bare Bullet stepping the game's own objects: every collision object of the game's Bullet world
// copied into a plain world of the same kind (its shape shared, its flags, mass, damping,
// friction, sleeping thresholds and pair filter the same) and every constraint the same type
// between the copies. Before each step every copy takes its original's state as the game's frame
// left it (pose, velocities, awake or asleep), so the bare world steps the same bodies in the same
// motion, with nothing of the engine around the step. A change in what the game's world holds
// (an object added, removed or turned kinematic, a joint made) builds the copies afresh.
class BareMirror {
public:
    explicit BareMirror(btDiscreteDynamicsWorld& game) : game(game) {}
    ~BareMirror() { Clear(); }
    BareMirror(const BareMirror&) = delete;
    BareMirror& operator=(const BareMirror&) = delete;

    // Brings every copy to its original's state; not part of what a step costs.
    void Follow() {
        if (Signature() != signature) Build();
        for (const auto& [original, copy] : objects) TakeState(*original, *copy);
    }

    // The game's world steps through the runtime's fixed step; so does this one.
    [[gnu::noinline]] void Step() {
        world.stepSimulation(FrameTime, Engine::Runtime::MaxPhysicsStepsPerFrame, Engine::Runtime::PhysicsStep);
    }

    size_t Objects() const { return objects.size(); }
    size_t Constraints() const { return constraints.size(); }

private:
    struct Entry {
        const btCollisionObject* object;
        int flags;
        const btCollisionShape* shape;
        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> Signature() const {
        std::vector<Entry> entries;
        const btCollisionObjectArray& all = game.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            entries.push_back({all[i], all[i]->getCollisionFlags(), all[i]->getCollisionShape()});
        }
        for (int i = 0; i < game.getNumConstraints(); ++i) entries.push_back({nullptr, i, nullptr});
        return entries;
    }

    void Clear() {
        for (auto& constraint : constraints) world.removeConstraint(constraint.get());
        for (auto& [original, copy] : objects) world.removeCollisionObject(copy.get());
        constraints.clear();
        objects.clear();
        copies.clear();
    }

    void Build() {
        Clear();
        signature = Signature();
        world.setGravity(game.getGravity());
        world.getSolverInfo() = game.getSolverInfo();
        world.setForceUpdateAllAabbs(game.getForceUpdateAllAabbs());
        world.getPairCache()->setOverlapFilterCallback(game.getPairCache()->getOverlapFilterCallback());
        const btCollisionObjectArray& all = game.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) Copy(*all[i]);
        for (int i = 0; i < game.getNumConstraints(); ++i) CopyConstraint(*game.getConstraint(i));
    }

    void Copy(btCollisionObject& original) {
        const btBroadphaseProxy* proxy = original.getBroadphaseHandle();
        std::unique_ptr<btCollisionObject> copy;
        if (const btRigidBody* body = btRigidBody::upcast(&original)) {
            const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
            const btVector3 inverse = body->getInvInertiaDiagLocal();
            const btVector3 inertia(inverse.x() > 0 ? 1 / inverse.x() : 0, inverse.y() > 0 ? 1 / inverse.y() : 0,
                                    inverse.z() > 0 ? 1 / inverse.z() : 0);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, original.getCollisionShape(), inertia);
            info.m_startWorldTransform = original.getWorldTransform();
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setDamping(body->getLinearDamping(), body->getAngularDamping());
            rigid->setSleepingThresholds(body->getLinearSleepingThreshold(), body->getAngularSleepingThreshold());
            rigid->setLinearFactor(body->getLinearFactor());
            rigid->setAngularFactor(body->getAngularFactor());
            rigid->setFlags(body->getFlags());
            CopyCommon(original, *rigid);
            world.addRigidBody(rigid.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            rigid->setGravity(body->getGravity());
            copies[body] = rigid.get();
            copy = std::move(rigid);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(original.getCollisionShape());
            CopyCommon(original, *copy);
            world.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
        }
        objects.emplace_back(&original, std::move(copy));
    }

    static void CopyCommon(const btCollisionObject& original, btCollisionObject& copy) {
        copy.setCollisionFlags(original.getCollisionFlags());
        copy.setWorldTransform(original.getWorldTransform());
        copy.setFriction(original.getFriction());
        copy.setRestitution(original.getRestitution());
        copy.setRollingFriction(original.getRollingFriction());
        copy.setContactProcessingThreshold(original.getContactProcessingThreshold());
        copy.setCcdMotionThreshold(original.getCcdMotionThreshold());
        copy.setCcdSweptSphereRadius(original.getCcdSweptSphereRadius());
        // The game's pair filter reads the engine's proxy of each object.
        copy.setUserPointer(original.getUserPointer());
    }

    void CopyConstraint(btTypedConstraint& original) {
        btRigidBody& a = *copies.at(&original.getRigidBodyA());
        btRigidBody& b = *copies.at(&original.getRigidBodyB());
        std::unique_ptr<btTypedConstraint> copy;
        switch (original.getConstraintType()) {
            case CONETWIST_CONSTRAINT_TYPE: {
                const auto& cone = static_cast<const btConeTwistConstraint&>(original);
                auto joint = std::make_unique<btConeTwistConstraint>(a, b, cone.getAFrame(), cone.getBFrame());
                joint->setLimit(cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan(),
                                cone.getLimitSoftness(), cone.getBiasFactor(), cone.getRelaxationFactor());
                copy = std::move(joint);
                break;
            }
            case HINGE_CONSTRAINT_TYPE: {
                const auto& hinge = static_cast<const btHingeConstraint&>(original);
                auto joint = std::make_unique<btHingeConstraint>(a, b, hinge.getAFrame(), hinge.getBFrame());
                joint->setLimit(hinge.getLowerLimit(), hinge.getUpperLimit(), hinge.getLimitSoftness(),
                                hinge.getLimitBiasFactor(), hinge.getLimitRelaxationFactor());
                copy = std::move(joint);
                break;
            }
            case D6_SPRING_2_CONSTRAINT_TYPE: {  // the game's fixed joints
                auto& fixed = static_cast<btGeneric6DofSpring2Constraint&>(original);
                copy = std::make_unique<btFixedConstraint>(a, b, fixed.getFrameOffsetA(), fixed.getFrameOffsetB());
                break;
            }
            default:
                throw std::logic_error("the frame bench cannot copy a joint of Bullet type " +
                                       std::to_string(original.getConstraintType()));
        }
        copy->setEnabled(original.isEnabled());
        copy->setBreakingImpulseThreshold(original.getBreakingImpulseThreshold());
        // Joined bodies do not collide, as the game adds its joints.
        world.addConstraint(copy.get(), true);
        constraints.push_back(std::move(copy));
    }

    void TakeState(const btCollisionObject& original, btCollisionObject& copy) {
        const bool moved = !(copy.getWorldTransform() == original.getWorldTransform());
        copy.setWorldTransform(original.getWorldTransform());
        // A kinematic body's step takes its velocity from its last pose to this one; the copy's
        // last pose is the original's at the previous frame, so it moves as the original did.
        if (!original.isKinematicObject()) copy.setInterpolationWorldTransform(original.getInterpolationWorldTransform());
        copy.forceActivationState(original.getActivationState());
        copy.setDeactivationTime(original.getDeactivationTime());
        if (const btRigidBody* body = btRigidBody::upcast(&original)) {
            auto& rigid = static_cast<btRigidBody&>(copy);
            rigid.setLinearVelocity(body->getLinearVelocity());
            rigid.setAngularVelocity(body->getAngularVelocity());
            rigid.setInterpolationLinearVelocity(body->getInterpolationLinearVelocity());
            rigid.setInterpolationAngularVelocity(body->getInterpolationAngularVelocity());
        }
        // The step refreshes only awake objects' bounds, as in the game, which refreshes a
        // sleeper's when it moves it.
        if (moved && !copy.isActive()) world.updateSingleAabb(&copy);
    }

    btDiscreteDynamicsWorld& game;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<Entry> signature;
    std::vector<std::pair<const btCollisionObject*, std::unique_ptr<btCollisionObject>>> objects;
    std::unordered_map<const btRigidBody*, btRigidBody*> copies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
};

using Clock = std::chrono::steady_clock;

// Each iteration plays one frame of the game and then steps the bare copies of its bodies in
// the state that frame left them; the time is the frame's, the counters compare the two.
void FrameAgainstBareStep(benchmark::State& state) {
    PlayedLevel level;
    BareMirror bare(Engine::PhysicsWorld::Current()->NativeWorld());
    Clock::duration frame{}, step{};
    for (auto _ : state) {
        const auto start = Clock::now();
        level.Play();
        const auto played = Clock::now();
        bare.Follow();
        const auto followed = Clock::now();
        bare.Step();
        step += Clock::now() - followed;
        frame += played - start;
        state.SetIterationTime(std::chrono::duration<double>(played - start).count());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["FrameUs"] = std::chrono::duration<double, std::micro>(frame).count() / iterations;
    state.counters["BareStepUs"] = std::chrono::duration<double, std::micro>(step).count() / iterations;
    state.counters["FramePerBareStep"] = std::chrono::duration<double>(frame) / std::chrono::duration<double>(step);
    state.counters["objects"] = static_cast<double>(bare.Objects());
    state.counters["joints"] = static_cast<double>(bare.Constraints());
}

}  // namespace

BENCHMARK(FrameAgainstBareStep)->Iterations(600)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

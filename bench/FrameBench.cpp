// Whole headless frames of shipped levels played by the autoplay bot from the level's start to
// its win (Level1 and Level12: joints, bridges, people, throws and all), against an anchor that
// does the same work bare, in the same run: after each frame, copies of the game's Bullet objects
// take the state the frame left them in and are stepped alone (BareMirror), and a bare DetourCrowd
// on the game's navigation mesh moves the same agents towards the same targets (BareCrowd).
// Both take the game time the frame had (none while a hit holds it still). Frames are
// deterministic, so the level is played Runs times and each frame's fastest run counts, the game's
// and the anchor's alike: FramePerAnchor is the ratio of their sums over the frames in play, once
// the level is in place (target <= 1.3; the loads before have no bare counterpart and are
// measured apart: FramePerAnchorWithLoads counts them in all the same), WorstFrameUs the level's
// slowest frame (its fastest run; the Game scene's and the level's load included) and WorstFrame
// which one it was, WorstPlayFrameUs and WorstPlayFrame the same once the level is in place (a
// bridge coming down, say). LoadFrame gives each level's slowest frame of its load.

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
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
#include "app/ProveCommand.h"
#include "autoplay/Autoplayer.h"
#include "flow/level/LevelLoader.h"
#include "framework/events/GameEventBase.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Preferences.h"

namespace {

constexpr float FrameTime = Engine::Runtime::HeadlessFrameTime;
constexpr int Runs = 3;
constexpr uint64_t FrameLimit = static_cast<uint64_t>(Overhead::LevelTimeLimit / FrameTime);

// The game started on level `number` (1-based), as `overhead prove` starts it; the bot plays it.
// The level's end is heard on the game's own GameWon and GameLost channels: a trace, which would
// tell it too, costs the game what a player's game never pays.
struct AutoplayedLevel {
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry r;
        Overhead::RegisterGameTypes(r);
        return r;
    }();
    Engine::Runtime runtime{0};
    Engine::ContentLoader loader{registry, OVERHEAD_CONTENT};
    std::optional<Overhead::EngineModules> modules;
    std::unique_ptr<Autoplay::Autoplayer> bot;  // made once the level is loaded
    Engine::SubscriptionBag endings;
    bool ended = false;

    explicit AutoplayedLevel(int number) {
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
        loader.LoadProject(runtime);
        for (const auto* levelLoader : runtime.Assets().AllOfType<GameAssets::Scripts::LevelLoader>()) {
            if (levelLoader->levelSystem)
                runtime.SetPreferences(Overhead::ProgressAt(*levelLoader->levelSystem, number - 1));
        }
        modules.emplace(runtime);
        for (const char* channel : {"assets/channels/GameWon", "assets/channels/GameLost"}) {
            endings.Add(runtime.Assets().Load<Tessel::GameEvent>(channel).AsObservable().Subscribe(
                [this](const Engine::Unit&) { ended = true; }));
        }
        runtime.LoadScene(runtime.Service<Engine::ProjectSettings>().BuildScenes.front(),
                          Engine::LoadMode::Single);
        bot = std::make_unique<Autoplay::Autoplayer>(runtime);
    }

    bool Over() const { return ended || runtime.Time().frameCount >= FrameLimit; }
    // The bot reads the screen and queues its input before the frame, as a player's fingers do.
    void Prepare() { bot->BeforeFrame(); }
    // One measured frame, in play or while the level loads; kept out of line, and apart from each
    // other, so that a profiler can count exactly the game's frames of either kind (see
    // docs/benchmarks.md).
    [[gnu::noipa]] void Play() { runtime.RunFrame(); }
    [[gnu::noipa]] void Load() { runtime.RunFrame(); }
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

    // The game's world steps through the runtime's fixed step; so does this one, given the
    // frame's game time.
    [[gnu::noinline]] void Step(float deltaTime) {
        world.stepSimulation(deltaTime, Engine::Runtime::MaxPhysicsStepsPerFrame,
                             Engine::Runtime::PhysicsStep);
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
        entries.reserve(static_cast<size_t>(all.size() + game.getNumConstraints()));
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
            const btVector3 inertia(inverse.x() > 0 ? 1 / inverse.x() : 0,
                                    inverse.y() > 0 ? 1 / inverse.y() : 0,
                                    inverse.z() > 0 ? 1 / inverse.z() : 0);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, original.getCollisionShape(),
                                                          inertia);
            info.m_startWorldTransform = original.getWorldTransform();
            auto rigid = std::make_unique<btRigidBody>(info);
            rigid->setDamping(body->getLinearDamping(), body->getAngularDamping());
            rigid->setSleepingThresholds(body->getLinearSleepingThreshold(),
                                         body->getAngularSleepingThreshold());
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
                auto joint =
                    std::make_unique<btConeTwistConstraint>(a, b, cone.getAFrame(), cone.getBFrame());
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
                copy = std::make_unique<btFixedConstraint>(a, b, fixed.getFrameOffsetA(),
                                                           fixed.getFrameOffsetB());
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
        if (!original.isKinematicObject())
            copy.setInterpolationWorldTransform(original.getInterpolationWorldTransform());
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

// A bare DetourCrowd on the game's navigation mesh with the game crowd's agents: each one added
// where the game has it, with its parameters, and sent to the same target whenever the game's
// changes. Before each update (Follow, not part of what a step costs) a bare agent that has
// drifted from its game twin by more than a few centimetres is put back where the twin stands,
// so the bare crowd meets the same neighbours on the same ways. A new mesh (a bake) or a crowd
// of another size builds it afresh.
class BareCrowd {
public:
    void Follow(const Engine::Navigation& navigation) {
        // Detour's getAgent is not const, though it only reads.
        auto* game = const_cast<dtCrowd*>(navigation.NativeCrowd());
        if (!game) {
            crowd.reset();
            return;
        }
        if (!crowd || navigation.BakeCount() != bake || game->getAgentCount() != crowd->getAgentCount())
            Build(navigation);
        for (int slot = 0; slot < game->getAgentCount(); ++slot) {
            const dtCrowdAgent& twin = *game->getAgent(slot);
            Twin& mine = twins[static_cast<size_t>(slot)];
            if (!twin.active) {
                if (mine.index >= 0) crowd->removeAgent(mine.index);
                mine = {};
                continue;
            }
            const dtCrowdAgent* agent = mine.index >= 0 ? crowd->getAgent(mine.index) : nullptr;
            if (agent && dtVdistSqr(agent->npos, twin.npos) > Drift * Drift) {
                crowd->removeAgent(mine.index);
                mine = {};
                agent = nullptr;
            }
            if (!agent) {
                mine.index = crowd->addAgent(twin.npos, &twin.params);
                if (mine.index < 0) continue;
            }
            if (twin.targetState == DT_CROWDAGENT_TARGET_NONE) {
                if (mine.targetRef != 0) crowd->resetMoveTarget(mine.index);
                mine.targetRef = 0;
            } else if (twin.targetRef != mine.targetRef || !dtVequal(twin.targetPos, mine.targetPos)) {
                crowd->requestMoveTarget(mine.index, twin.targetRef, twin.targetPos);
                mine.targetRef = twin.targetRef;
                dtVcopy(mine.targetPos, twin.targetPos);
            }
        }
    }

    [[gnu::noinline]] void Step(float deltaTime) {
        if (crowd) crowd->update(deltaTime, nullptr);
    }

private:
    static constexpr float Drift = 0.05f;
    static constexpr float CrowdMaxAgentRadius = 1.0f;  // the game's crowd's
    struct Twin {
        int index = -1;
        dtPolyRef targetRef = 0;
        float targetPos[3] = {0, 0, 0};
    };
    struct CrowdFree {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    void Build(const Engine::Navigation& navigation) {
        crowd.reset(dtAllocCrowd());
        // The game's crowd was made for the same mesh with the same room and the same avoidance.
        const dtCrowd& game = *navigation.NativeCrowd();
        if (!crowd->init(game.getAgentCount(), CrowdMaxAgentRadius,
                         const_cast<dtNavMesh*>(navigation.NativeMesh()))) {
            throw std::runtime_error("the bare crowd could not be set up");
        }
        Engine::ConfigureCrowdAvoidance(*crowd);
        twins.assign(static_cast<size_t>(game.getAgentCount()), Twin{});
        bake = navigation.BakeCount();
    }

    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    std::vector<Twin> twins;  // by the game crowd's slot
    uint32_t bake = 0;
};

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Each frame's time in one play of the level from its start to its end, the game's and the
// anchor's (bare Bullet and bare crowd after it).
struct PlayedFrames {
    std::vector<double> game;
    std::vector<double> anchor;
    size_t loaded = 0;  // frames until the level's scene was in place
    size_t objects = 0;
    size_t joints = 0;
};

PlayedFrames PlayThrough(int level) {
    AutoplayedLevel played(level);
    BareMirror bare(Engine::PhysicsWorld::Current()->NativeWorld());
    BareCrowd crowd;
    const Engine::Navigation& navigation = played.runtime.Service<Engine::Navigation>();
    PlayedFrames frames;
    while (!played.Over()) {
        played.Prepare();
        const bool loading = frames.loaded == 0;
        const auto start = Clock::now();
        loading ? played.Load() : played.Play();
        frames.game.push_back(Micros(Clock::now() - start));
        bare.Follow();
        crowd.Follow(navigation);
        const float deltaTime = played.runtime.Time().deltaTime;
        const auto stepped = Clock::now();
        bare.Step(deltaTime);
        crowd.Step(deltaTime);
        frames.anchor.push_back(Micros(Clock::now() - stepped));
        if (frames.loaded == 0 && played.runtime.GetSceneByName("Level" + std::to_string(level))) {
            frames.loaded = frames.game.size();
        }
        frames.objects = std::max(frames.objects, bare.Objects());
        frames.joints = std::max(frames.joints, bare.Constraints());
    }
    return frames;
}

// Every game run checks its content before it plays, which leaves the levels' navigation tiles
// in the process's cache: so does this.
void CheckContent(int level) {
    AutoplayedLevel checked(level);
    if (!Overhead::CheckScenesAndRules(checked.runtime, checked.loader).empty())
        throw std::runtime_error("bad content");
}

void AutoplayedFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    CheckContent(level);
    PlayedFrames fastest;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            PlayedFrames frames = PlayThrough(level);
            if (run == 0) {
                fastest = std::move(frames);
                continue;
            }
            if (frames.game.size() != fastest.game.size())
                throw std::logic_error("the level played differently");
            for (size_t i = 0; i < frames.game.size(); ++i) {
                fastest.game[i] = std::min(fastest.game[i], frames.game[i]);
                fastest.anchor[i] = std::min(fastest.anchor[i], frames.anchor[i]);
            }
        }
    }
    // The game's and the anchor's sums over the frames in play, and over the loads before.
    double game = 0.0;
    double anchor = 0.0;
    double gameLoading = 0.0;
    double anchorLoading = 0.0;
    for (size_t i = 0; i < fastest.game.size(); ++i) {
        (i < fastest.loaded ? gameLoading : game) += fastest.game[i];
        (i < fastest.loaded ? anchorLoading : anchor) += fastest.anchor[i];
    }
    const auto worst = std::max_element(fastest.game.begin(), fastest.game.end());
    const auto play = fastest.game.begin() + static_cast<std::ptrdiff_t>(fastest.loaded);
    const auto worstInPlay = std::max_element(play, fastest.game.end());
    std::vector<double> sorted = fastest.game;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const auto frames = static_cast<double>(fastest.game.size());
    const auto inPlay = static_cast<double>(fastest.game.size() - fastest.loaded);
    state.counters["frames"] = frames;
    state.counters["FrameUs"] = game / inPlay;
    state.counters["MedianFrameUs"] = sorted[sorted.size() / 2];
    state.counters["AnchorUs"] = anchor / inPlay;
    state.counters["FramePerAnchor"] = game / anchor;
    state.counters["FramePerAnchorWithLoads"] = (game + gameLoading) / (anchor + anchorLoading);
    state.counters["WorstFrameUs"] = *worst;
    state.counters["WorstFrame"] = static_cast<double>(worst - fastest.game.begin() + 1);
    state.counters["WorstPlayFrameUs"] = *worstInPlay;
    state.counters["WorstPlayFrame"] = static_cast<double>(worstInPlay - fastest.game.begin() + 1);
    state.counters["objects"] = static_cast<double>(fastest.objects);
    state.counters["joints"] = static_cast<double>(fastest.joints);
}

// The slowest frame of a level's start, from the Game scene's load until the level is in place,
// fastest of Runs, after the start-up check has run (as in every game run; it leaves the level's
// navigation tiles in the process's cache, as a restart finds them too).
void LoadFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    CheckContent(level);
    double fastest = 1e30;
    for (auto _ : state) {
        for (int run = 0; run < Runs; ++run) {
            AutoplayedLevel played(level);
            double slowest = 0.0;
            const std::string name = "Level" + std::to_string(level);
            while (!played.runtime.GetSceneByName(name)) {
                const auto start = Clock::now();
                played.Load();
                slowest = std::max(slowest, Micros(Clock::now() - start));
            }
            fastest = std::min(fastest, slowest);
        }
    }
    state.counters["LoadFrameUs"] = fastest;
}

}  // namespace

BENCHMARK(LoadFrame)->ArgName("level")->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AutoplayedFrames)->ArgName("level")->Arg(1)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    Engine::Log::SetEnabled(false);  // the game's start-up line would only break up the table
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

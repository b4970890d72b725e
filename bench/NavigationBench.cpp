// One frame of crowd movement for N agents on a 100 × 100 floor with a few blocks, through the
// engine (navigation module, agent components, transforms written back) against bare DetourCrowd
// moving the same agents on the same mesh. Agents walk back and forth across the floor, each
// sent back as soon as it arrives, so every frame has the whole crowd walking and avoiding.
// Target: engine / bare <= 1.25 at 10 and 100 agents.

#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"

namespace {

// Both sides advance by this same step, so an iteration covers the same stretch of walking in
// each.
constexpr float Frame = Engine::Runtime::HeadlessFrameTime;

// Both benchmarks build their mesh from this one level. A box is given by the centre of its top
// face, so its object sits half its height lower: top 1 and height 2 put the centre at 0, leaving
// 1 unit above the floor.
void BuildLevel(Engine::Scene& scene) {
    auto box = [&](const glm::vec3& topCenter, const glm::vec3& size, bool walkable) {
        Engine::SceneObject& o = scene.CreateObject("Box");
        o.GetTransform().SetPosition(topCenter - glm::vec3(0, size.y * 0.5f, 0));
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        o.AddComponent<Engine::NavMeshSurface>().Walkable = walkable;
    };
    box({0, 0, 0}, {100, 1, 100}, true);
    box({-20, 1, -10}, {6, 2, 6}, false);
    box({0, 1, 15}, {10, 2, 3}, false);
    box({20, 1, -5}, {4, 2, 12}, false);
    box({-5, 1, -30}, {8, 2, 8}, false);
}

// Agent i walks between two ends on its own row; rows spread over the floor.
glm::vec3 End(int i, int count, bool far) {
    // The half centres each agent in its share of the 80 units: with 10 agents the rows run from
    // -36 to 36, 8 apart; with 100 they are 0.8 apart.
    const float z = -40.0f + 80.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    // Even agents have their far end at 40 and odd ones at -40, so neighbouring rows set off in
    // opposite directions.
    const float x = (i % 2 == 0) == far ? 40.0f : -40.0f;
    return {x, 0.0f, z};
}

void Engine_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Runtime runtime;
    Engine::Navigation& navigation = runtime.Service<Engine::Navigation>();
    Engine::Scene& scene = runtime.CreateScene("Bench", BuildLevel);
    std::vector<Engine::NavMeshAgent*> agents;
    // The end each agent is heading for. It must match the destination last set, so it is flipped
    // just before the new one is requested.
    std::vector<bool> towardsFar(static_cast<size_t>(count), true);
    for (int i = 0; i < count; ++i) {
        Engine::SceneObject& o = scene.CreateObject("Agent");
        o.GetTransform().SetPosition(End(i, count, false));
        auto& agent = o.AddComponent<Engine::NavMeshAgent>();
        agent.SetDestination(End(i, count, true));
        agents.push_back(&agent);
    }
    runtime.RunFrames(30);  // paths planned, crowd up to speed
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // Having no path counts as having arrived.
            if (agents[static_cast<size_t>(i)]->HasPath()) continue;
            towardsFar[static_cast<size_t>(i)] = !towardsFar[static_cast<size_t>(i)];
            agents[static_cast<size_t>(i)]->SetDestination(End(i, count, towardsFar[static_cast<size_t>(i)]));
        }
        // The navigation module is updated directly instead of through RunFrame, which keeps the
        // rest of the runtime's frame out of the timing.
        navigation.OnUpdate(Frame);
    }
    state.counters["crowd"] = static_cast<double>(navigation.CrowdAgentCount());
}

// Detour objects come from its own allocation functions, so they must go back through the matching
// free functions, not delete.
struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

void Bare_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Declared outside the block to outlive the runtime that supplies the geometry, and before the
    // query and crowd, which keep raw pointers to it and are destroyed first.
    Engine::NavMeshPtr mesh;
    {
        Engine::Runtime runtime;
        Engine::Scene& scene = runtime.CreateScene("Bench", BuildLevel);
        mesh = Engine::BuildNavMesh(Engine::GatherNavGeometry({&scene}), Engine::NavMeshSettings{},
                                    Engine::NavTileCache::Process());
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    query->init(mesh.get(), 2048);
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    // Room for 256 agents of radius up to 1; a larger benchmark argument would need more.
    crowd->init(256, 1.0f, mesh.get());
    // The same avoidance and agent settings as the engine's defaults.
    Engine::ConfigureCrowdAvoidance(*crowd);
    // Zeroing also selects filter 0, the one request() searches with, and avoidance set 0.
    dtCrowdAgentParams params{};
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = 0.4f * 12.0f;
    params.pathOptimizationRange = 0.4f * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

    const float extents[3] = {2.0f, 2.0f, 2.0f};
    // A move target needs a polygon and a point on it, so the wanted end is first snapped to the
    // mesh within 2 units along each axis.
    auto request = [&](int i, const glm::vec3& target) {
        dtPolyRef poly = 0;
        float nearest[3];
        query->findNearestPoly(&target.x, extents, crowd->getFilter(0), &poly, nearest);
        crowd->requestMoveTarget(i, poly, nearest);
    };
    std::vector<bool> towardsFar(static_cast<size_t>(count), true);
    std::vector<glm::vec3> targets;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 start = End(i, count, false);
        // A fresh crowd fills its slots in order, so agent i is slot i, which the calls below rely
        // on. Adding resets the slot's target, so the request has to follow.
        crowd->addAgent(&start.x, &params);
        targets.push_back(End(i, count, true));
        request(i, targets.back());
    }
    for (int frame = 0; frame < 30; ++frame) crowd->update(Frame, nullptr);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent* agent = crowd->getAgent(i);
            const glm::vec3 at(agent->npos[0], agent->npos[1], agent->npos[2]);
            // Arrival is judged against the unsnapped end, in three dimensions, so a height
            // difference uses up part of the 0.5.
            if (glm::distance(at, targets[static_cast<size_t>(i)]) > 0.5f) continue;
            towardsFar[static_cast<size_t>(i)] = !towardsFar[static_cast<size_t>(i)];
            targets[static_cast<size_t>(i)] = End(i, count, towardsFar[static_cast<size_t>(i)]);
            request(i, targets[static_cast<size_t>(i)]);
        }
        crowd->update(Frame, nullptr);
    }
    int active = 0;
    // getAgentCount() gives the crowd's capacity, not its population, so only active slots are
    // counted.
    for (int i = 0; i < crowd->getAgentCount(); ++i) active += crowd->getAgent(i)->active ? 1 : 0;
    state.counters["crowd"] = active;
}

}  // namespace

BENCHMARK(Engine_CrowdFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(Bare_CrowdFrame)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

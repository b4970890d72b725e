#include "platform/navigation/Navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavNearest.h"
#include "platform/navigation/NavTileCache.h"

namespace Engine {

void ConfigureCrowdAvoidance(dtCrowd& crowd) {
    // Medium quality avoidance: adaptive sampling, two rings, two levels. A one-second horizon:
    // with Detour's 2.5 s, an agent walking straight at the mesh's edge (to park by it, say)
    // slows and weaves for metres before it gets there.
    dtObstacleAvoidanceParams avoidance = *crowd.getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    avoidance.horizTime = 1.0f;
    crowd.setObstacleAvoidanceParams(0, &avoidance);
}

namespace {

// The crowd sizes its neighbour grid by this; agents ask for a radius up to it.
constexpr float CrowdMaxAgentRadius = 1.0f;
constexpr int QueryMaxNodes = 2048;
// Every crowd update walks all of the crowd's places, used or not, several times over: the crowd
// starts with room for this many agents and doubles as more are enabled, up to MaxAgents.
constexpr int InitialCrowdCapacity = 32;

glm::vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

bool HoldsSurface(const Scene& scene) {
    for (const SceneObject* root : scene.RootObjects()) {
        for (const NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>()) {
            if (surface->Enabled()) return true;
        }
    }
    return false;
}

std::vector<Scene*> ScenesToBake() {
    std::vector<Scene*> result;
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        if (!scene->IsUnloading()) result.push_back(scene);
    }
    return result;
}

// An agent with nowhere to go, standing still: Detour's avoidance samples velocities along the
// desired one, so with none desired it settles on zero, whatever is around.
bool Resting(const dtCrowdAgent& agent) {
    return agent.state == DT_CROWDAGENT_STATE_WALKING && agent.targetState == DT_CROWDAGENT_TARGET_NONE &&
           dtVlenSqr(agent.vel) == 0.0f && dtVlenSqr(agent.dvel) == 0.0f;
}

// How far an agent can get in one crowd update: its speed after a step of acceleration, and the
// crowd's four pushes apart from overlapping agents, each at most 0.35 of the two radii (`widest`
// is the largest radius among the agents) or 1% of its speed for agents right on top of each
// other.
float StepReach(const dtCrowdAgent& agent, float widest, float deltaTime) {
    const float speed = dtVlen(agent.vel) + agent.params.maxAcceleration * deltaTime;
    const float push = 4.0f * (0.35f * (agent.params.radius + widest) + 0.01f * agent.params.maxSpeed);
    return speed * deltaTime + push + 0.1f;
}

dtCrowdAgentParams ToCrowdParams(const NavMeshAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = std::clamp(agent.Radius(), 0.0f, CrowdMaxAgentRadius);
    params.height = std::max(agent.Height(), 0.01f);
    params.maxAcceleration = std::max(agent.Acceleration(), 0.0f);
    params.maxSpeed = std::max(agent.Speed(), 0.0f);
    params.collisionQueryRange = std::max(params.radius, 0.1f) * 12.0f;
    params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                         DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    return params;
}

}  // namespace

void Navigation::CrowdDeleter::operator()(dtCrowd* value) const { dtFreeCrowd(value); }
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* value) const { dtFreeNavMeshQuery(value); }

Navigation::Navigation() = default;

Navigation::~Navigation() {
    // Agents outliving the module (a runtime torn down out of order) must not reach it.
    for (const Ref<NavMeshAgent>& ref : agents) {
        if (NavMeshAgent* agent = ref.Get()) {
            agent->navigation = nullptr;
            agent->handle = {};
        }
    }
}

int Navigation::PolygonCount() const { return tiles.PolygonCount(); }

void Navigation::Rebuild() { RebuildFrom(ScenesToBake()); }

void Navigation::RebuildFrom(const std::vector<Scene*>& scenes) {
    LetGoOfCrowd();
    ++bakes;
    query.reset();
    bakedScenes.clear();

    for (const Scene* scene : scenes) {
        if (HoldsSurface(*scene)) bakedScenes.push_back(scene->Id());
    }
    lastBakeTiles = tiles.Bake(GatherNavGeometry(scenes), settings, NavTileCache::Process());
    dtNavMesh* baked = tiles.Mesh();
    if (!baked) return;

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> newQuery(dtAllocNavMeshQuery());
    if (!newQuery || dtStatusFailed(newQuery->init(baked, QueryMaxNodes))) {
        tiles.Clear();
        throw std::runtime_error("Navigation mesh query could not be set up");
    }
    std::unique_ptr<dtCrowd, CrowdDeleter> newCrowd = MakeCrowd(*baked, CapacityFor(agents.size()));

    const dtNavMesh& constMesh = *baked;
    const NavBounds bounds = BoundsOf(constMesh);
    meshMin = bounds.Min;
    meshMax = bounds.Max;
    meshClimb = settings.AgentMaxClimb;
    query = std::move(newQuery);
    crowd = std::move(newCrowd);
}

void Navigation::LetGoOfCrowd() {
    // Every place in the old crowd is let go; agents are seated again on the next update.
    for (uint32_t& generation : generations) ++generation;
    for (const Ref<NavMeshAgent>& ref : agents) {
        if (NavMeshAgent* agent = ref.Get()) agent->handle = {};
    }
    crowd.reset();
}

int Navigation::CapacityFor(size_t agentCount) const {
    const int limit = std::max(settings.MaxAgents, 1);
    int capacity = std::min(InitialCrowdCapacity, limit);
    while (capacity < limit && static_cast<size_t>(capacity) < agentCount)
        capacity = std::min(2 * capacity, limit);
    return capacity;
}

std::unique_ptr<dtCrowd, Navigation::CrowdDeleter> Navigation::MakeCrowd(dtNavMesh& navMesh, int capacity) {
    std::unique_ptr<dtCrowd, CrowdDeleter> made(dtAllocCrowd());
    if (!made || !made->init(capacity, CrowdMaxAgentRadius, &navMesh)) {
        throw std::runtime_error("Navigation crowd could not be set up");
    }
    ConfigureCrowdAvoidance(*made);
    // Slots beyond the old crowd were never handed out, so they may start anywhere.
    if (generations.size() < static_cast<size_t>(capacity))
        generations.resize(static_cast<size_t>(capacity), 1);
    return made;
}

std::optional<Navigation::MeshPoint> Navigation::Sample(const glm::vec3& point, bool anywhere) const {
    if (!query) return std::nullopt;
    if (!anywhere) return NearestInBox(point, glm::vec3(2.0f, settings.AgentHeight, 2.0f));
    // A search of the whole mesh visits every polygon; most points asked for lie on or near the
    // mesh, so look near the point first. Detour takes the first polygon it meets at the least
    // distance, and a smaller box meets its polygons in the same order, so a find that no polygon
    // outside the box could match is the whole search's answer, to the bit.
    constexpr float NearReach = 2.0f;
    if (const auto near = NearestInBox(point, glm::vec3(NearReach))) {
        // Detour measures a polygon straight below or above the point by its height less the
        // climb, any other by the straight line; the straight line is never the shorter. Outside
        // the box a polygon is at least the reach away, or the reach less the climb straight
        // below; the margin covers rounding.
        const glm::vec3 offset = point - near->Point;
        const float outside = std::max(NearReach - meshClimb, 0.0f);
        if (glm::dot(offset, offset) < 0.9f * outside * outside) return near;
    }
    // A box around the point that reaches every corner of the mesh.
    return NearestInBox(point,
                        glm::max(glm::abs(point - meshMin), glm::abs(point - meshMax)) + glm::vec3(1.0f));
}

std::optional<Navigation::MeshPoint> Navigation::NearestInBox(const glm::vec3& point,
                                                              const glm::vec3& extents) const {
    const auto nearest = FindNearest(*query, *crowd->getFilter(0), {meshMin, meshMax}, point, extents);
    if (!nearest) return std::nullopt;
    return MeshPoint{nearest->Point, nearest->Poly};
}

Navigation::MeshPoint Navigation::KeepOffEdges(const MeshPoint& point, float clearance) const {
    if (!query || clearance <= 0.0f || point.Poly == 0) return point;
    const dtQueryFilter* filter = crowd->getFilter(0);
    MeshPoint result = point;
    // Two pushes settle a point near one edge or in a corner.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const dtPolyRef poly = static_cast<dtPolyRef>(result.Poly);
        float distance = 0.0f;
        float hit[3];
        float normal[3];
        if (dtStatusFailed(query->findDistanceToWall(poly, &result.Point.x, clearance, filter, &distance, hit,
                                                     normal))) {
            break;
        }
        if (distance >= clearance - 1e-3f) break;
        glm::vec3 away(normal[0], 0.0f, normal[2]);
        if (distance < 1e-3f) {
            // On the edge itself the wall gives no direction: head for the polygon's middle.
            const dtMeshTile* tile = nullptr;
            const dtPoly* shape = nullptr;
            tiles.Mesh()->getTileAndPolyByRefUnsafe(poly, &tile, &shape);
            glm::vec3 middle(0.0f);
            for (int v = 0; v < shape->vertCount; ++v)
                middle +=
                    glm::vec3(tile->verts[shape->verts[v] * 3], 0.0f, tile->verts[shape->verts[v] * 3 + 2]);
            middle /= static_cast<float>(std::max<int>(shape->vertCount, 1));
            away = middle - glm::vec3(result.Point.x, 0.0f, result.Point.z);
        }
        if (glm::length(away) < 1e-6f) break;
        const glm::vec3 goal = result.Point + glm::normalize(away) * (clearance - distance);
        constexpr int MaxVisited = 16;
        dtPolyRef visited[MaxVisited];
        int visitedCount = 0;
        float moved[3];
        if (dtStatusFailed(query->moveAlongSurface(poly, &result.Point.x, &goal.x, filter, moved, visited,
                                                   &visitedCount, MaxVisited)) ||
            visitedCount == 0) {
            break;
        }
        result.Poly = visited[visitedCount - 1];
        float height = moved[1];
        query->getPolyHeight(visited[visitedCount - 1], moved, &height);
        result.Point = {moved[0], height, moved[2]};
    }
    return result;
}

std::optional<glm::vec3> Navigation::NearestPoint(const glm::vec3& point) const {
    if (auto sample = Sample(point, true)) return sample->Point;
    return std::nullopt;
}

NavPath Navigation::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    constexpr int MaxPolys = 256;
    NavPath path;
    const auto start = Sample(from, true);
    const auto goal = Sample(to, true);
    if (!start || !goal) return path;
    const dtQueryFilter* filter = crowd->getFilter(0);
    dtPolyRef polys[MaxPolys];
    int polyCount = 0;
    const dtStatus status =
        query->findPath(static_cast<dtPolyRef>(start->Poly), static_cast<dtPolyRef>(goal->Poly),
                        &start->Point.x, &goal->Point.x, filter, polys, &polyCount, MaxPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    path.Reached = polys[polyCount - 1] == static_cast<dtPolyRef>(goal->Poly);
    // A route that stops short ends at the point of its last polygon nearest the goal.
    glm::vec3 end = goal->Point;
    if (!path.Reached) query->closestPointOnPoly(polys[polyCount - 1], &goal->Point.x, &end.x, nullptr);
    float corners[MaxPolys * 3];
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(&start->Point.x, &end.x, polys, polyCount, corners, nullptr,
                                               nullptr, &cornerCount, MaxPolys))) {
        return path;
    }
    path.Corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.Corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return path;
}

const dtCrowdAgent* Navigation::CrowdAgent(NavAgentHandle handle) const {
    if (!crowd || handle.Slot < 0 || handle.Slot >= static_cast<int>(generations.size())) return nullptr;
    if (generations[static_cast<size_t>(handle.Slot)] != handle.Generation) return nullptr;
    const dtCrowdAgent* agent = crowd->getAgent(handle.Slot);
    return agent && agent->active ? agent : nullptr;
}

std::optional<glm::vec3> Navigation::AgentPosition(NavAgentHandle handle) const {
    const dtCrowdAgent* agent = CrowdAgent(handle);
    if (!agent) return std::nullopt;
    return glm::vec3(agent->npos[0], agent->npos[1], agent->npos[2]);
}

int Navigation::CrowdAgentCount() const {
    if (!crowd) return 0;
    int count = 0;
    for (int i = 0; i < crowd->getAgentCount(); ++i) {
        if (crowd->getAgent(i)->active) ++count;
    }
    return count;
}

NavAgentHandle Navigation::AddAgent(const MeshPoint& at, const NavMeshAgent& agent) {
    if (!crowd) return {};
    const dtCrowdAgentParams params = ToCrowdParams(agent);
    const int slot = crowd->addAgent(&at.Point.x, &params);
    if (slot < 0) return {};
    return {slot, generations[static_cast<size_t>(slot)]};
}

void Navigation::RemoveAgent(NavAgentHandle& handle) {
    if (CrowdAgent(handle)) {
        crowd->removeAgent(handle.Slot);
        ++generations[static_cast<size_t>(handle.Slot)];
    }
    handle = {};
}

void Navigation::UpdateParameters(NavAgentHandle handle, const NavMeshAgent& agent) {
    if (!CrowdAgent(handle)) return;
    stillSince[static_cast<size_t>(handle.Slot)] = 0;
    const dtCrowdAgentParams params = ToCrowdParams(agent);
    crowd->updateAgentParameters(handle.Slot, &params);
}

void Navigation::RequestMove(NavAgentHandle handle, const MeshPoint& target) {
    if (!CrowdAgent(handle)) return;
    crowd->requestMoveTarget(handle.Slot, static_cast<dtPolyRef>(target.Poly), &target.Point.x);
}

void Navigation::ResetMove(NavAgentHandle handle, bool halt) {
    if (!CrowdAgent(handle)) return;
    crowd->resetMoveTarget(handle.Slot);
    if (halt) {
        dtCrowdAgent* agent = crowd->getEditableAgent(handle.Slot);
        dtVset(agent->vel, 0, 0, 0);
        dtVset(agent->nvel, 0, 0, 0);
        dtVset(agent->dvel, 0, 0, 0);
    }
}

void Navigation::Register(NavMeshAgent& agent) {
    const Ref<NavMeshAgent> ref(agent);
    if (std::find(agents.begin(), agents.end(), ref) == agents.end()) agents.push_back(ref);
}

void Navigation::Unregister(NavMeshAgent& agent) { std::erase(agents, Ref<NavMeshAgent>(agent)); }

void Navigation::OnUpdate(float deltaTime) {
    if (rebuildRequested) {
        // Cleared first: a request made while this pass runs is for the mesh of the next frame.
        rebuildRequested = false;
        Contain("navigation bake", [&] { Rebuild(); });
    }
    std::erase_if(agents, [](const Ref<NavMeshAgent>& ref) { return !ref.IsAlive(); });
    if (crowd && CapacityFor(agents.size()) > crowd->getAgentCount()) {
        // More agents than places: a roomier crowd, in which every agent is seated again below,
        // as after a bake. A crowd that cannot be set up is reported, as a failed bake is, and
        // leaves the agents waiting.
        LetGoOfCrowd();
        Contain("navigation crowd", [&] { crowd = MakeCrowd(*tiles.Mesh(), CapacityFor(agents.size())); });
    }
    // On a snapshot: an error report could in principle reach code that enables or disables an
    // agent. The snapshot keeps its storage from frame to frame.
    updateOrder.assign(agents.begin(), agents.end());
    for (const Ref<NavMeshAgent>& ref : updateOrder) {
        NavMeshAgent* agent = ref.Get();
        if (agent && agent->navigation == this)
            Contain("navigation agent", [&] { agent->BeforeCrowdUpdate(); });
    }
    if (!crowd) return;
    SetRestingAside(deltaTime);
    crowd->update(deltaTime, nullptr);
    BringRestingBack();
    for (const Ref<NavMeshAgent>& ref : updateOrder) {
        NavMeshAgent* agent = ref.Get();
        if (agent && agent->navigation == this) {
            Contain("navigation agent", [&] { agent->AfterCrowdUpdate(deltaTime); });
        }
    }
}

void Navigation::SetRestingAside(float deltaTime) {
    const size_t places = static_cast<size_t>(crowd->getAgentCount());
    seated.clear();
    setAside.clear();
    before.resize(places);
    if (stillSince.size() < places) stillSince.resize(places, 0);
    for (const Ref<NavMeshAgent>& ref : agents) {
        const NavMeshAgent* agent = ref.Get();
        if (agent && CrowdAgent(agent->handle)) seated.push_back(agent->handle.Slot);
    }
    // Every seated agent's place and reach, along z: a level is long and narrow, so an agent's
    // possible neighbours are the few within reach along it.
    reaches.clear();
    float widest = 0.0f;
    for (const int slot : seated) widest = std::max(widest, crowd->getAgent(slot)->params.radius);
    for (const int slot : seated) {
        const dtCrowdAgent& agent = *crowd->getAgent(slot);
        const size_t i = static_cast<size_t>(slot);
        before[i] = {ToVec3(agent.npos), agent.corridor.getFirstPoly(), Resting(agent), false};
        // Only an agent the last update left exactly as it found it may stay still: the first
        // update at rest may still settle it onto the mesh.
        const bool still = before[i].Resting && stillSince[i] == generations[i];
        reaches.push_back({agent.npos[0], agent.npos[2], agent.params.radius,
                           StepReach(agent, widest, deltaTime), slot, !still});
    }
    std::sort(reaches.begin(), reaches.end(), [](const Reach& a, const Reach& b) { return a.z < b.z; });
    // What may move this update: every agent that is not still, and every still one that
    // something that may move can reach (it may be pushed on). A still agent among still ones
    // only met the same neighbours in the last update, which left it as it was.
    reached.clear();
    for (size_t k = 0; k < reaches.size(); ++k) {
        if (reaches[k].moves) reached.push_back(k);
    }
    while (!reached.empty()) {
        const Reach& mover = reaches[reached.back()];
        const size_t at = reached.back();
        reached.pop_back();
        const float window = widest + mover.radius + mover.step;
        const auto visit = [&](size_t j) {
            Reach& other = reaches[j];
            if (other.moves) return;
            const float clear = other.radius + mover.radius + mover.step;
            const float dx = other.x - mover.x;
            const float dz = other.z - mover.z;
            if (dx * dx + dz * dz > clear * clear) return;
            other.moves = true;
            reached.push_back(j);
        };
        for (size_t j = at; j > 0 && mover.z - reaches[j - 1].z <= window; --j) visit(j - 1);
        for (size_t j = at + 1; j < reaches.size() && reaches[j].z - mover.z <= window; ++j) visit(j);
    }
    for (const Reach& reach : reaches) {
        if (reach.moves) continue;
        crowd->getEditableAgent(reach.slot)->state = DT_CROWDAGENT_STATE_INVALID;
        before[static_cast<size_t>(reach.slot)].SetAside = true;
        setAside.push_back(reach.slot);
    }
}

void Navigation::BringRestingBack() {
    for (const int slot : setAside) crowd->getEditableAgent(slot)->state = DT_CROWDAGENT_STATE_WALKING;
    for (const int slot : seated) {
        const size_t i = static_cast<size_t>(slot);
        if (before[i].SetAside) continue;
        const dtCrowdAgent& agent = *crowd->getAgent(slot);
        const bool unchanged = before[i].Resting && Resting(agent) &&
                               ToVec3(agent.npos) == before[i].Position &&
                               agent.corridor.getFirstPoly() == before[i].Poly;
        stillSince[i] = unchanged ? generations[i] : 0;
    }
}

void Navigation::OnSceneLoaded(Scene& scene) {
    if (HoldsSurface(scene)) Rebuild();
}

void Navigation::OnSceneUnloading(Scene& scene) {
    if (std::find(bakedScenes.begin(), bakedScenes.end(), scene.Id()) != bakedScenes.end()) Rebuild();
}

}  // namespace Engine

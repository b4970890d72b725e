#pragma once
// The navigation module: one tiled Detour navigation mesh baked from the NavMeshSurface geometry
// of the loaded scenes, and the DetourCrowd that moves every enabled NavMeshAgent over it.
//
// The mesh is baked when a scene holding an enabled surface is loaded (before that scene's
// components are enabled), from the surfaces of every loaded scene; it is baked again without a
// scene's surfaces when that scene starts to unload, which frees it when no surface is left.
// A bake bakes only the tiles whose geometry changed, taking each from the process's tile cache
// when that geometry was baked before (see NavMeshBuilder.h, NavTileCache.h); the rest of the
// mesh stays as it was. A bake takes every agent out of the crowd; each one is seated again
// where its object stands and goes on to its destination.
//
// The crowd has places for a few dozen agents and, when more are enabled, grows at the start of
// the next navigation pass (up to MaxAgents), taking every agent out and seating it again as a
// bake does; until then an agent beyond its places waits.
//
// Level geometry that changes in play (a drawbridge come down) asks for a bake with
// RequestRebuild: it happens at the start of the next navigation pass, before any agent or the
// crowd moves in it, so no agent is mid-step on the old mesh; asks within one frame make one bake.
//
// Once per frame, in the update phase after components, timers and tweens, the crowd advances:
// agents are visited in the order they were enabled, which with DetourCrowd's fixed order of
// slots makes the same scene with the same inputs move the same way every run.
//
// A runtime has at most one navigation module, a service of that runtime. The application
// installs it at start-up, after the tween runner and before the animator system; an agent that
// is enabled first installs it too (tests, tools).

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshBuilder.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
struct dtCrowdAgent;

namespace Engine {

class NavMeshAgent;

// The crowd's avoidance settings (medium quality, a one-second horizon); the navigation service
// and the benchmark's bare-Detour reference both use them, so they compare the same crowd.
void ConfigureCrowdAvoidance(dtCrowd& crowd);

// Names one agent's place in the crowd. DetourCrowd hands a freed place to the next agent it
// adds; the generation tells the two apart, so a handle kept past its agent's removal (or past a
// bake) reads as invalid instead of reaching the newcomer.
struct NavAgentHandle {
    int Slot = -1;
    uint32_t Generation = 0;

    friend bool operator==(NavAgentHandle, NavAgentHandle) = default;
};

// A walkable route over the mesh: its corners in order, from the mesh point nearest the start to
// the end. `Reached` is false when the goal's mesh point cannot be reached from the start (a gap,
// a wall): the route then ends at the reachable point nearest to it.
struct NavPath {
    std::vector<glm::vec3> Corners;
    bool Reached = false;
};

class Navigation final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Navigation; }
    Navigation();
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    const NavMeshSettings& Settings() const { return settings; }
    // Takes effect at the next bake.
    void SetSettings(const NavMeshSettings& value) { settings = value; }

    // Bakes now from every loaded scene that is not unloading. Throws std::runtime_error when
    // the bake fails; the module is then left without a mesh.
    void Rebuild();
    // A bake, as Rebuild, at the start of the next navigation pass, from the scenes loaded then.
    // A failed bake there is reported (log and trace) and leaves the module without a mesh.
    void RequestRebuild() { rebuildRequested = true; }
    bool HasNavMesh() const { return tiles.Mesh() != nullptr; }
    int PolygonCount() const;
    // The tiles the last bake put in, taken from the tile cache or baked: the others were kept.
    int LastBakeTiles() const { return lastBakeTiles; }
    // The point of the mesh nearest to `point`, however far; nullopt without a mesh.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;
    // The route from the mesh point nearest `from` to the one nearest `to` (see NavPath); no
    // corners without a mesh. A route longer than a few hundred polygons ends where the search
    // stopped, unreached.
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;

    bool IsValid(NavAgentHandle handle) const { return CrowdAgent(handle) != nullptr; }
    // Where Detour has the agent now; nullopt for an invalid handle.
    std::optional<glm::vec3> AgentPosition(NavAgentHandle handle) const;
    // Agents that hold a place in the crowd now.
    int CrowdAgentCount() const;

    // The Detour crowd and mesh underneath (null without a mesh), for tools that measure Detour
    // itself against the game (the frame benchmark moves a bare crowd of the same agents). Only
    // this class changes them.
    const dtCrowd* NativeCrowd() const { return crowd.get(); }
    const dtNavMesh* NativeMesh() const { return tiles.Mesh(); }
    // Moves on with every bake.
    uint32_t BakeCount() const { return bakes; }

    void OnUpdate(float deltaTime) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

private:
    friend class NavMeshAgent;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    // A point on the mesh and its polygon (a Detour poly ref).
    struct MeshPoint {
        glm::vec3 Point{0.0f};
        uint64_t Poly = 0;
    };

    void RebuildFrom(const std::vector<Scene*>& scenes);
    // Drops the crowd and invalidates every handle into it.
    void LetGoOfCrowd();
    // The crowd's size for this many enabled agents (see InitialCrowdCapacity).
    int CapacityFor(size_t agentCount) const;
    std::unique_ptr<dtCrowd, CrowdDeleter> MakeCrowd(dtNavMesh& navMesh, int capacity);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    // `anywhere`: search the whole mesh; otherwise only near the point (within about an agent's
    // height), as for seating an agent where it stands.
    std::optional<MeshPoint> Sample(const glm::vec3& point, bool anywhere) const;
    // Detour's nearest polygon among those reaching into the box of half-size `extents`.
    std::optional<MeshPoint> NearestInBox(const glm::vec3& point, const glm::vec3& extents) const;
    // The nearest point at least `clearance` from the mesh's edges, found by sliding over the
    // mesh (or as near as the mesh allows in a passage narrower than that). Detour's avoidance
    // keeps an agent its radius off the edges, so a heading nearer than that is never reached.
    MeshPoint KeepOffEdges(const MeshPoint& point, float clearance) const;
    // An invalid handle when the crowd is full or there is no mesh.
    NavAgentHandle AddAgent(const MeshPoint& at, const NavMeshAgent& agent);
    // Removes the agent if the handle is still valid, and resets the handle.
    void RemoveAgent(NavAgentHandle& handle);
    void UpdateParameters(NavAgentHandle handle, const NavMeshAgent& agent);
    void RequestMove(NavAgentHandle handle, const MeshPoint& target);
    // Drops the move request; the agent brakes at its acceleration, or at once when `halt`.
    void ResetMove(NavAgentHandle handle, bool halt);
    const dtCrowdAgent* CrowdAgent(NavAgentHandle handle) const;
    // A resting agent (no destination, no velocity) that the last update left exactly as it
    // found it, and that nothing which may move can reach this update, would come out of this one
    // unchanged too: it is left out of it (Detour skips an agent in the invalid state), and back
    // in afterwards. Resting neighbours close together are left out together: Detour moves a
    // resting agent only by pushing it out of an overlap. The update's outcome is the same to the
    // bit.
    void SetRestingAside(float deltaTime);
    void BringRestingBack();

    NavMeshSettings settings;
    NavMeshTiles tiles;
    int lastBakeTiles = 0;  // the tiles the last bake put in
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    glm::vec3 meshMin{0.0f};
    glm::vec3 meshMax{0.0f};
    float meshClimb = 0.0f;             // the step height the mesh was baked for
    std::vector<uint32_t> generations;  // per crowd slot; moves on whenever the slot is let go
    // Per crowd slot: as going into the current update.
    struct BeforeUpdate {
        glm::vec3 Position{0.0f};
        uint64_t Poly = 0;
        bool Resting = false;
        bool SetAside = false;
    };
    std::vector<BeforeUpdate> before;
    // A seated agent's place (x, z), radius, how far it can get in one update and whether it may
    // move in it, for telling which resting agents nothing reaches.
    struct Reach {
        float x = 0.0f;
        float z = 0.0f;
        float radius = 0.0f;
        float step = 0.0f;
        int slot = -1;
        bool moves = false;
    };
    std::vector<Reach> reaches;   // sorted along z
    std::vector<size_t> reached;  // of reaches: may move, their neighbours not yet looked at
    // Per crowd slot: the slot's generation while its agent came out of the last update
    // unchanged and at rest, else 0.
    std::vector<uint32_t> stillSince;
    std::vector<int> seated;            // the slots of the agents in the crowd, in enable order
    std::vector<int> setAside;          // slots left out of the current update
    std::vector<ObjectId> bakedScenes;  // scenes whose surfaces are in the mesh
    bool rebuildRequested = false;
    uint32_t bakes = 0;  // moves on with every bake, so a point looked up on an older mesh is known
    std::vector<Ref<NavMeshAgent>> agents;       // enabled agents, in enable order
    std::vector<Ref<NavMeshAgent>> updateOrder;  // the agents an update visits
};

}  // namespace Engine

#pragma once
// Baking walkable geometry into a Detour navigation mesh: the triangle soup gathered from marked
// colliders, and the Recast pipeline that turns it into one solo (single-tile) mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class dtNavMesh;

namespace Engine {

class Scene;

// How the mesh is cut for the agents that use it. Every agent shares these numbers; an agent's
// own radius only spaces it from other agents.
struct NavMeshSettings {
    float AgentRadius = 0.4f;     // walls and drops are kept this far away
    float AgentHeight = 2.0f;     // the clearance a floor needs
    float AgentMaxClimb = 0.4f;   // steps up to this height are walkable
    float AgentMaxSlope = 45.0f;  // degrees
    float CellSize = 0.2f;        // horizontal resolution of the bake
    float CellHeight = 0.1f;      // vertical resolution; heights on the mesh are this exact
    int MaxAgents = 256;          // the most agents the crowd seats; agents beyond wait for a place
};

// World-space triangles to bake. Triangles face outwards (counter-clockwise seen from outside).
struct NavGeometry {
    std::vector<float> Vertices;           // x, y, z per vertex
    std::vector<int> Triangles;            // three vertex indices per triangle
    std::vector<uint8_t> WalkableSurface;  // per triangle: may become floor if flat enough

    // A box of `size` around `center` in the local space that `toWorld` maps into the world.
    void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, bool walkable);
    int TriangleCount() const { return static_cast<int>(WalkableSurface.size()); }
};

// The colliders under the enabled NavMeshSurface components of `scenes` (see NavMeshSurface.h).
// Box colliders bake as their oriented boxes, other shapes as their world bounding boxes.
NavGeometry GatherNavGeometry(const std::vector<Scene*>& scenes);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when the geometry holds no floor agents fit on. Throws std::runtime_error when a stage of
// the pipeline fails (out of memory, a mesh too large for one tile, geometry spanning more than
// 16M cells of the bake's grid).
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);

}  // namespace Engine

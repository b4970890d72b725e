#pragma once
// Baking walkable geometry into a tiled Detour navigation mesh: the triangle soup gathered from
// marked colliders, and the Recast pipeline that turns each tile of it into a Detour tile.
//
// The tiles sit on a fixed grid in world space (TileCells cells a side, from the origin), and
// each is baked only from the triangles reaching into it and its border, so a change to the
// geometry changes only the tiles it reaches: NavMeshTiles::Bake keeps every other tile as it
// is. Every tile is taken from a NavTileCache when its input was baked before.

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class dtNavMesh;

namespace Engine {

class NavTileCache;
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
    // A tile's side in cells: smaller tiles make a local change cheaper to bake again, and a whole
    // mesh dearer (each tile also bakes a border of a few cells around it).
    int TileCells = 24;
    int MaxAgents = 256;  // the most agents the crowd seats; agents beyond wait for a place

    bool operator==(const NavMeshSettings&) const = default;
};

// World-space triangles to bake. Triangles face outwards (counter-clockwise seen from outside).
struct NavGeometry {
    std::vector<float> Vertices;           // x, y, z per vertex
    std::vector<int> Triangles;            // three vertex indices per triangle
    std::vector<uint8_t> WalkableSurface;  // per triangle: may become floor if flat enough

    // A box of `size` around `center` in the local space that `toWorld` maps into the world.
    void AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, bool walkable);
    int TriangleCount() const { return static_cast<int>(WalkableSurface.size()); }
    bool operator==(const NavGeometry&) const = default;
};

// The colliders under the enabled NavMeshSurface components of `scenes` (see NavMeshSurface.h).
// Box colliders bake as their oriented boxes, other shapes as their world bounding boxes.
NavGeometry GatherNavGeometry(const std::vector<Scene*>& scenes);

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// A tiled mesh and the input key of each of its tiles.
class NavMeshTiles {
public:
    // Brings the mesh to `geometry`: a tile whose input is unchanged stays as it is, the others
    // are taken from `cache` or baked (and kept there), and tiles that lost their floor go. The
    // first bake, new settings or a grid grown past the mesh's room make a new mesh. Returns the
    // number of tiles put in. Throws std::runtime_error when a stage of the pipeline fails (out
    // of memory, a tile too detailed for Detour); the mesh is then left empty.
    int Bake(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileCache& cache);
    // Null while no tile holds floor agents fit on.
    const dtNavMesh* Mesh() const { return polygons > 0 ? mesh.get() : nullptr; }
    dtNavMesh* Mesh() { return polygons > 0 ? mesh.get() : nullptr; }
    // Hands the mesh over, leaving this empty.
    NavMeshPtr Release();
    int PolygonCount() const { return polygons; }
    void Clear();

private:
    NavMeshPtr mesh;
    NavMeshSettings bakedWith;
    int room = 0;                                  // the most tiles the mesh has room for
    std::map<std::pair<int, int>, uint64_t> keys;  // (x, z) of each tile in the mesh: its input's key
    int polygons = 0;
};

// A fresh mesh of `geometry`, as NavMeshTiles::Bake makes it; null when it holds no floor agents
// fit on. Throws as Bake does.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileCache& cache);

}  // namespace Engine

/*
 * Turns scene colliders into a triangle list and brings a tiled Detour mesh up to date with it.
 * GatherNavGeometry collects the boxes; NavMeshTiles::Bake has TileInputs sort their triangles
 * into grid cells and give each cell a key hashed from what shapes it. Cells whose key differs
 * from the one held are taken from the cache or run through Recast in BakeTile, then handed to
 * Detour as copies. The map of keys, the polygon count and the mesh must change together, so a
 * failure at any stage empties all three. The settings and the tile grid are shared by both
 * halves: the border, tile width and room computed here must agree wherever they are used.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/physics/Collider.h"

namespace Engine {

namespace {

// Poly flags: the default query filter lets through every polygon with any flag set.
constexpr unsigned short WalkFlag = 1;
// The limit Detour itself has for one polygon; dtCreateNavMeshData refuses a larger value.
constexpr int MaxVertsPerPoly = 6;

// The surface that rules a collider on `object`: the nearest enabled one at or above it.
const NavMeshSurface* RulingSurface(const SceneObject& object) {
    // The walk starts at the collider's own object and goes up, so a surface on a child overrides
    // one on its parent. A disabled surface is passed over, and the search continues above it.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (NavMeshSurface* s : o->GetComponents<NavMeshSurface>()) {
            if (s->Enabled()) return s;
        }
    }
    return nullptr;
}

// Lets a unique_ptr release a Recast object with Recast's own free function, so whatever a bake
// has built so far is freed when a later stage throws.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

// Turns the pipeline's true/false results into an exception naming the stage. Callers test the
// allocation first in the same condition, so a failed allocation throws before it is dereferenced.
void Require(bool ok, const char* stage) {
    if (!ok) throw std::runtime_error(std::string("Navigation mesh build failed: ") + stage);
}

}  // namespace

// Defined here because the header only forward-declares dtNavMesh. The mesh comes from
// dtAllocNavMesh and so must go back through dtFreeNavMesh, not delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Appends eight corners and twelve triangles, leaving earlier geometry as it is. The absolute size
// keeps a negative extent from swapping corners, which would turn the winding without showing in
// the matrix's determinant.
void NavGeometry::AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size,
                         bool walkable) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const int first = static_cast<int>(Vertices.size() / 3);
    // The bits of a corner's index pick its side on each axis: bit 0 for x, bit 1 for y, bit 2 for
    // z. Corner 5 is thus at (+, -, +). The faces below rely on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(center + sign * half, 1.0f));
        Vertices.insert(Vertices.end(), {world.x, world.y, world.z});
    }
    // A mirroring placement turns every face inside out; Recast reads floors from the winding.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // The same corners on a plain cube, used only to judge winding in local space, where size and
    // placement have no say.
    auto corner = [](int i) {
        return glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    };
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            // The face's corners in a cycle over the two other axes.
            std::array<int, 4> quad{};
            const int cycle[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // One bit is fixed by the side and the other two run round the face. For axis 0 and
            // side 0, u is 1 and v is 2, which gives corners 0, 2, 6, 4.
            for (size_t k = 0; k < 4; ++k) quad[k] = (side << axis) | (cycle[k][0] << u) | (cycle[k][1] << v);
            glm::vec3 outward(0.0f);
            outward[axis] = side ? 1.0f : -1.0f;
            const glm::vec3 normal =
                glm::cross(corner(quad[1]) - corner(quad[0]), corner(quad[2]) - corner(quad[0]));
            // Swapping the second and fourth corners reverses the cycle. Corners 0, 2, 6, 4 have a
            // normal along +x while that face looks along -x, so they become 0, 4, 6, 2. Under a
            // mirroring matrix the test is inverted: the face is wound inwards locally and the
            // mirror turns it outwards.
            if ((glm::dot(normal, outward) < 0.0f) != mirrored) std::swap(quad[1], quad[3]);
            Triangles.insert(Triangles.end(), {first + quad[0], first + quad[1], first + quad[2]});
            Triangles.insert(Triangles.end(), {first + quad[0], first + quad[2], first + quad[3]});
            // One flag per triangle, two per face. TriangleCount is the size of this list, so it
            // must grow in step with Triangles.
            WalkableSurface.insert(WalkableSurface.end(), {walkable, walkable});
        }
    }
}

NavGeometry GatherNavGeometry(const std::vector<Scene*>& scenes) {
    NavGeometry geometry;
    for (const Scene* scene : scenes) {
        for (const SceneObject* root : scene->RootObjects()) {
            for (const NavMeshSurface* surface : root->GetComponentsInChildren<NavMeshSurface>()) {
                if (!surface->Enabled()) continue;
                // With nested surfaces the outer one also finds the colliders below the inner one.
                // A crate under a floor object, each with its own surface, is found twice but
                // added once, with the crate's Walkable flag.
                for (const Collider* collider : surface->Owner().GetComponentsInChildren<Collider>()) {
                    if (!collider->Enabled() || collider->IsTrigger()) continue;
                    // Each collider once: from the surface that rules it.
                    if (RulingSurface(collider->Owner()) != surface) continue;
                    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                        geometry.AddBox(box->Owner().GetTransform().LocalToWorld(), box->Center(),
                                        box->Size(), surface->Walkable);
                    } else {
                        // The bounds are already in world space, hence the identity matrix. A
                        // rotated or round shape therefore bakes as an upright box that may be
                        // larger than the shape.
                        const Bounds bounds = collider->WorldBounds();
                        geometry.AddBox(glm::mat4(1.0f), bounds.Center(), bounds.Size(), surface->Walkable);
                    }
                }
            }
        }
    }
    return geometry;
}

namespace {

// Moves on whenever the pipeline below changes what a tile bakes to, so that tiles a cache kept
// from an older pipeline are never taken for new ones.
constexpr uint32_t PipelineVersion = 1;

// Detour numbers a polygon by its tile and its place in the tile within 22 bits (the rest tell
// a reused tile slot from its last occupant).
constexpr int PolyRefBits = 22;
// With room for 64 tiles, each may hold 65536 polygons; at the largest room, 4096, each may hold
// 1024.
constexpr int MinTileRoom = 64;
constexpr int MaxTileRoom = 1 << 12;

// The polygons a tile may hold in a mesh with room for `room` tiles (a power of two of at most
// MaxTileRoom): the tiles and their polygons share the 22 bits.
constexpr int PolysPerTile(int room) { return (1 << PolyRefBits) / room; }

// Chains values into one hash by passing the running hash on as the start of the next, so the
// order of the Add calls matters. It reads raw bytes, so a type with padding must not be added:
// equal values could then hash differently.
class KeyHash {
public:
    template <typename T>
    void Add(const T& value) {
        hash = Fnv1a(reinterpret_cast<const unsigned char*>(&value), sizeof value, hash);
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = Fnv1aStart;
};

using TileCoord = std::pair<int, int>;  // (x, z) on the tile grid

// What one tile is baked from: the triangles reaching into it or its border, in gather order.
struct TileInput {
    // Indices of triangles in the NavGeometry, not of vertices. They are valid only with the
    // geometry they were gathered from.
    std::vector<int> triangles;
    // The height range of the whole triangles, including parts that lie outside the tile.
    float minY = 0.0f;
    float maxY = 0.0f;
    uint64_t key = 0;
};

// The agent radius in cells, rounded up, plus three. Erosion also eats inwards from the edge of
// the heightfield, and the border takes that loss in place of the tile: with the default settings
// it is 2 + 3 = 5 cells, of which erosion takes 2.
int BorderCells(const NavMeshSettings& settings) {
    return static_cast<int>(std::ceil(settings.AgentRadius / settings.CellSize)) + 3;
}

float TileWidth(const NavMeshSettings& settings) {
    return static_cast<float>(settings.TileCells) * settings.CellSize;
}

// Lists just the cells some triangle reaches, border included; other cells get no entry, which is
// how Bake learns that a tile has to go. Throws when the grid would be too large.
std::map<TileCoord, TileInput> TileInputs(const NavGeometry& geometry, const NavMeshSettings& settings) {
    const float width = TileWidth(settings);
    const float border = static_cast<float>(BorderCells(settings)) * settings.CellSize;
    // The grid the geometry spans is measured before any tile is listed: a collider of absurd
    // size (or a corner that is not finite) would otherwise list tiles without end.
    glm::dvec2 low(INFINITY), high(-INFINITY);
    for (size_t v = 0; v + 2 < geometry.Vertices.size(); v += 3) {
        const glm::dvec2 at(geometry.Vertices[v], geometry.Vertices[v + 2]);
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    if (!geometry.Vertices.empty()) {
        // Tiles per axis, in doubles so that large coordinates don't overflow an integer. With
        // tiles 4.8 wide and a border of 1, geometry from 0 to 10 runs from tile -1 to tile 2,
        // which is 4 per axis and 16 in all.
        const glm::dvec2 span =
            glm::floor((high + static_cast<double>(border)) / static_cast<double>(width)) -
            glm::floor((low - static_cast<double>(border)) / static_cast<double>(width)) + 1.0;
        // Written as a negated comparison so that a NaN product is refused as well.
        if (!(span.x * span.y <= MaxTileRoom)) {
            throw std::runtime_error(
                "Navigation mesh build failed: the walkable geometry spans more than the " +
                std::to_string(MaxTileRoom) + " tiles a mesh can hold");
        }
    }
    std::map<TileCoord, TileInput> tiles;
    for (int t = 0; t < geometry.TriangleCount(); ++t) {
        glm::vec3 low(INFINITY);
        glm::vec3 high(-INFINITY);
        for (int corner = 0; corner < 3; ++corner) {
            const float* v = &geometry.Vertices[static_cast<size_t>(
                3 * geometry.Triangles[static_cast<size_t>(3 * t + corner)])];
            low = glm::min(low, glm::vec3(v[0], v[1], v[2]));
            high = glm::max(high, glm::vec3(v[0], v[1], v[2]));
        }
        // Widening by the border puts a triangle into each tile whose border it touches. With a
        // width of 4.8 and a border of 1, one from x 0.5 to 4.0 goes to columns -1, 0 and 1. The
        // test uses the bounding rectangle, so a slanted triangle may be listed in a tile it does
        // not cross, which costs time but changes no floor.
        const int x0 = static_cast<int>(std::floor((low.x - border) / width));
        const int x1 = static_cast<int>(std::floor((high.x + border) / width));
        const int z0 = static_cast<int>(std::floor((low.z - border) / width));
        const int z1 = static_cast<int>(std::floor((high.z + border) / width));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                TileInput& tile = tiles[{x, z}];
                // A new entry starts with a range of 0 to 0. Without taking the first triangle's
                // range, a floor at height 5 would get a tile reaching down to 0.
                if (tile.triangles.empty()) {
                    tile.minY = low.y;
                    tile.maxY = high.y;
                }
                tile.triangles.push_back(t);
                tile.minY = std::min(tile.minY, low.y);
                tile.maxY = std::max(tile.maxY, high.y);
            }
        }
    }
    // Each triangle hashed once, by its corners and its flag (not its indices, which move when
    // geometry before it changes); a tile's key folds the hashes of its triangles in order.
    std::vector<uint64_t> triangleKeys(static_cast<size_t>(geometry.TriangleCount()));
    for (int t = 0; t < geometry.TriangleCount(); ++t) {
        KeyHash key;
        for (int corner = 0; corner < 3; ++corner) {
            const size_t v = static_cast<size_t>(3 * geometry.Triangles[static_cast<size_t>(3 * t + corner)]);
            key.Add(geometry.Vertices[v]);
            key.Add(geometry.Vertices[v + 1]);
            key.Add(geometry.Vertices[v + 2]);
        }
        key.Add(geometry.WalkableSurface[static_cast<size_t>(t)]);
        triangleKeys[static_cast<size_t>(t)] = key.Value();
    }
    // Everything besides the triangles that shapes a tile. A new setting that BakeTile reads must
    // be added here, or the cache would return tiles baked with its old value. MaxAgents is left
    // out because it does not affect the bake.
    KeyHash common;
    common.Add(PipelineVersion);
    common.Add(settings.AgentRadius);
    common.Add(settings.AgentHeight);
    common.Add(settings.AgentMaxClimb);
    common.Add(settings.AgentMaxSlope);
    common.Add(settings.CellSize);
    common.Add(settings.CellHeight);
    common.Add(settings.TileCells);
    for (auto& [coord, tile] : tiles) {
        KeyHash key = common;
        // The same triangles can reach several tiles, and each bakes a different piece of them, so
        // the position has to be part of the key.
        key.Add(coord.first);
        key.Add(coord.second);
        for (const int t : tile.triangles) key.Add(triangleKeys[static_cast<size_t>(t)]);
        tile.key = key.Value();
    }
    return tiles;
}

// The Detour tile of one grid cell; empty when it holds no floor agents fit on.
NavTileCache::Bytes BakeTile(const NavGeometry& geometry, const TileInput& input, TileCoord coord,
                             const NavMeshSettings& settings) {
    const int vertexCount = static_cast<int>(geometry.Vertices.size() / 3);
    const int triangleCount = static_cast<int>(input.triangles.size());
    // Recast wants plain vertex indices, so the tile's triangles are copied out while the vertex
    // array is shared whole.
    std::vector<int> triangles;
    triangles.reserve(3 * input.triangles.size());
    for (const int t : input.triangles) {
        for (int corner = 0; corner < 3; ++corner)
            triangles.push_back(geometry.Triangles[static_cast<size_t>(3 * t + corner)]);
    }

    rcContext context(false);
    rcConfig config{};
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = settings.AgentMaxSlope;
    // Recast counts in cells, so lengths are rounded to the cautious side: clearance and radius
    // up, climb down. The defaults give 20 cells of height, 4 of climb and 2 of radius.
    config.walkableHeight = static_cast<int>(std::ceil(settings.AgentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.AgentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.AgentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    config.minRegionArea = 8 * 8;  // cells; smaller islands are noise, not floors
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = MaxVertsPerPoly;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    config.tileSize = settings.TileCells;
    config.borderSize = BorderCells(settings);
    // The field covers the tile and a border on both sides: 24 + 2 * 5 = 34 cells with the
    // defaults.
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    const float width = TileWidth(settings);
    const float border = static_cast<float>(config.borderSize) * config.cs;
    config.bmin[0] = static_cast<float>(coord.first) * width - border;
    config.bmin[1] = input.minY;
    config.bmin[2] = static_cast<float>(coord.second) * width - border;
    config.bmax[0] = static_cast<float>(coord.first + 1) * width + border;
    config.bmax[1] = input.maxY;
    config.bmax[2] = static_cast<float>(coord.second + 1) * width + border;

    // Rasterise: floors keep the walkable area only where the slope allows; everything else
    // is solid that blocks and cuts headroom.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    // Marked one triangle at a time because each has its own flag. A triangle left at RC_NULL_AREA
    // is still rasterised below, so it blocks without becoming floor.
    for (int i = 0; i < triangleCount; ++i) {
        if (!geometry.WalkableSurface[static_cast<size_t>(input.triangles[static_cast<size_t>(i)])]) continue;
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.Vertices.data(), vertexCount,
                                triangles.data() + 3 * static_cast<ptrdiff_t>(i), 1, areas.data() + i);
    }
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                         config.bmax, config.cs, config.ch),
            "heightfield");
    Require(rcRasterizeTriangles(&context, geometry.Vertices.data(), vertexCount, triangles.data(),
                                 areas.data(), triangleCount, *solid, config.walkableClimb),
            "rasterisation");
    // The order matters: this first filter makes low steps next to floor walkable, and the two
    // after it take away ledges and places without headroom, including any the first has just let
    // in.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    Require(compact && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb,
                                                 *solid, *compact),
            "compact heightfield");
    // The compact field holds its own data, so the larger one can be freed before the remaining
    // stages.
    solid.reset();
    // Has to come before the distance field and the regions, which are built from the walkable
    // area that is left.
    Require(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "erosion");
    Require(rcBuildDistanceField(&context, *compact), "distance field");
    Require(
        rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea, config.mergeRegionArea),
        "regions");

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                                        *contours),
            "contours");
    // No floor here is a normal result, not a failure; Bake reads the empty bytes as a tile with
    // nothing to add.
    if (contours->nconts == 0) return {};
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    Require(polys && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys), "polygon mesh");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    Require(detail && rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                            config.detailSampleMaxError, *detail),
            "detail mesh");
    // Must return before dtCreateNavMeshData, which fails on zero polygons and would turn an empty
    // tile into an exception.
    if (polys->npolys == 0) return {};

    // Recast leaves the flags for the caller to fill in. A polygon whose flags stay 0 is passed
    // over by the default query filter.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;
    }
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the cell counts given to Recast above.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    params.tileX = coord.first;
    // Detour's tile y is the grid's z.
    params.tileY = coord.second;
    params.tileLayer = 0;
    // Taken from the polygon mesh, whose bounds Recast has already shrunk by the border. The
    // bounds in config would place the tile one border too far out.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size), "Detour tile data (too many vertices for one tile?)");
    // Detour allocated the buffer, so it is copied into the returned bytes and given back with
    // dtFree.
    NavTileCache::Bytes tile(data, data + size);
    dtFree(data);
    return tile;
}

}  // namespace

// Works in a fixed order: list the inputs, make a new mesh if the old one cannot serve, drop cells
// that lost their input, then replace those whose key changed.
int NavMeshTiles::Bake(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileCache& cache) {
    try {
        const std::map<TileCoord, TileInput> inputs = TileInputs(geometry, settings);
        // Compares every setting, so a change of MaxAgents also makes a new mesh, though its tiles
        // keep their cache keys. Clear empties the key map, so each tile is then put in again.
        if (!mesh || !(settings == bakedWith) || static_cast<int>(inputs.size()) > room) {
            Clear();
            // Doubling leaves space to grow before the mesh has to be remade. For 40 tiles, 80
            // rounds up to 128, which leaves 32768 polygons per tile.
            room = static_cast<int>(
                std::bit_ceil(static_cast<unsigned>(std::max<size_t>(2 * inputs.size(), MinTileRoom))));
            Require(room <= MaxTileRoom, "tile grid (the geometry spans too many tiles)");
            // The origin stays at zero, so that Detour's tile coordinates match the floor
            // divisions in TileInputs.
            dtNavMeshParams params{};
            params.tileWidth = TileWidth(settings);
            params.tileHeight = params.tileWidth;
            params.maxTiles = room;
            params.maxPolys = PolysPerTile(room);
            mesh.reset(dtAllocNavMesh());
            Require(mesh && dtStatusSucceed(mesh->init(&params)), "Detour mesh set-up");
            bakedWith = settings;
        }
        dtNavMesh& navMesh = *mesh;
        // Does nothing for a cell that baked empty, as the mesh has no tile there. The polygon
        // count is read first because removeTile frees the tile's data, header included.
        const auto removeAt = [&](TileCoord coord) {
            if (const dtTileRef ref = navMesh.getTileRefAt(coord.first, coord.second, 0)) {
                const dtMeshTile* tile = navMesh.getTileByRef(ref);
                polygons -= tile->header->polyCount;
                navMesh.removeTile(ref, nullptr, nullptr);
            }
        };
        // Done before tiles are added, so that old and new ones don't compete for slots: with room
        // for 64, replacing 40 tiles by 40 elsewhere would otherwise need 80.
        for (auto it = keys.begin(); it != keys.end();) {
            if (inputs.contains(it->first)) {
                ++it;
                continue;
            }
            removeAt(it->first);
            it = keys.erase(it);
        }
        int changed = 0;
        for (const auto& [coord, input] : inputs) {
            const auto held = keys.find(coord);
            if (held != keys.end() && held->second == input.key) continue;
            // Detour refuses a second tile at the same position, so the old one goes first.
            removeAt(coord);
            // Recorded even if the tile turns out empty, so that an unchanged cell without floor
            // is skipped next time. It also counts as changed.
            keys[coord] = input.key;
            ++changed;
            const NavTileCache::Bytes* tile = cache.Find(input.key);
            if (!tile) {
                cache.Keep(input.key, BakeTile(geometry, input, coord, settings));
                tile = cache.Find(input.key);
            }
            if (tile->empty()) continue;
            // The mesh frees what it holds with dtFree, so it gets a copy of its own.
            auto* data = static_cast<unsigned char*>(dtAlloc(tile->size(), DT_ALLOC_PERM));
            Require(data != nullptr, "Detour tile allocation");
            std::memcpy(data, tile->data(), tile->size());
            const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
            const int tilePolys = header->polyCount;
            // The polygon's place must fit in the bits this mesh leaves for it, which depend on
            // its room; a cached tile is therefore checked here on each insertion.
            if (tilePolys >= PolysPerTile(room) ||
                dtStatusFailed(
                    navMesh.addTile(data, static_cast<int>(tile->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
                // Ownership passes to the mesh only when addTile succeeds, so on failure the copy
                // is freed here.
                dtFree(data);
                Require(false, "Detour tile (too many polygons for one tile?)");
            }
            polygons += tilePolys;
        }
        return changed;
    } catch (...) {
        // The mesh may be half changed and its keys ahead of its tiles. Emptying everything makes
        // the next Bake start afresh; this also happens when TileInputs throws before the mesh is
        // touched.
        Clear();
        throw;
    }
}

NavMeshPtr NavMeshTiles::Release() {
    // Without polygons the result is null even though a mesh may exist; Clear then frees that
    // mesh.
    NavMeshPtr released = polygons > 0 ? std::move(mesh) : nullptr;
    Clear();
    return released;
}

// bakedWith may keep its old value: without a mesh, Bake makes a new one whatever the settings
// are.
void NavMeshTiles::Clear() {
    mesh.reset();
    keys.clear();
    room = 0;
    polygons = 0;
}

// Starts from an empty NavMeshTiles, so each tile is put in anew, but those already in the cache
// are not baked again.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, NavTileCache& cache) {
    NavMeshTiles tiles;
    tiles.Bake(geometry, settings, cache);
    return tiles.Release();
}

}  // namespace Engine

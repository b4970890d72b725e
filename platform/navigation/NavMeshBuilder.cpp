#include "platform/navigation/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"

namespace Engine {

namespace {

// Poly flags: the default query filter lets through every polygon with any flag set.
constexpr unsigned short WalkFlag = 1;
constexpr int MaxVertsPerPoly = 6;

// The surface that rules a collider on `object`: the nearest enabled one at or above it.
const NavMeshSurface* RulingSurface(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (NavMeshSurface* s : o->GetComponents<NavMeshSurface>()) {
            if (s->Enabled()) return s;
        }
    }
    return nullptr;
}

template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

void Require(bool ok, const char* stage) {
    if (!ok) throw std::runtime_error(std::string("Navigation mesh build failed: ") + stage);
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

void NavGeometry::AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size, bool walkable) {
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const int first = static_cast<int>(Vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(center + sign * half, 1.0f));
        Vertices.insert(Vertices.end(), {world.x, world.y, world.z});
    }
    // A mirroring placement turns every face inside out; Recast reads floors from the winding.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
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
            for (size_t k = 0; k < 4; ++k) quad[k] = (side << axis) | (cycle[k][0] << u) | (cycle[k][1] << v);
            glm::vec3 outward(0.0f);
            outward[axis] = side ? 1.0f : -1.0f;
            const glm::vec3 normal =
                glm::cross(corner(quad[1]) - corner(quad[0]), corner(quad[2]) - corner(quad[0]));
            if ((glm::dot(normal, outward) < 0.0f) != mirrored) std::swap(quad[1], quad[3]);
            Triangles.insert(Triangles.end(), {first + quad[0], first + quad[1], first + quad[2]});
            Triangles.insert(Triangles.end(), {first + quad[0], first + quad[2], first + quad[3]});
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
                for (const Collider* collider : surface->Owner().GetComponentsInChildren<Collider>()) {
                    if (!collider->Enabled() || collider->IsTrigger()) continue;
                    // Each collider once: from the surface that rules it.
                    if (RulingSurface(collider->Owner()) != surface) continue;
                    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                        geometry.AddBox(box->Owner().GetTransform().LocalToWorld(), box->Center(), box->Size(),
                                        surface->Walkable);
                    } else {
                        const Bounds bounds = collider->WorldBounds();
                        geometry.AddBox(glm::mat4(1.0f), bounds.Center(), bounds.Size(), surface->Walkable);
                    }
                }
            }
        }
    }
    return geometry;
}

NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
    const int vertexCount = static_cast<int>(geometry.Vertices.size() / 3);
    const int triangleCount = geometry.TriangleCount();
    if (triangleCount == 0) return nullptr;

    rcContext context(false);
    rcConfig config{};
    config.cs = settings.CellSize;
    config.ch = settings.CellHeight;
    config.walkableSlopeAngle = settings.AgentMaxSlope;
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
    rcCalcBounds(geometry.Vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // Rasterise: floors keep the walkable area only where the slope allows; everything else
    // is solid that blocks and cuts headroom.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    for (int t = 0; t < triangleCount; ++t) {
        if (!geometry.WalkableSurface[static_cast<size_t>(t)]) continue;
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.Vertices.data(), vertexCount,
                                geometry.Triangles.data() + 3 * static_cast<ptrdiff_t>(t), 1, areas.data() + t);
    }
    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax,
                                         config.cs, config.ch),
            "heightfield");
    Require(rcRasterizeTriangles(&context, geometry.Vertices.data(), vertexCount, geometry.Triangles.data(),
                                 areas.data(), triangleCount, *solid, config.walkableClimb),
            "rasterisation");
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> compact(rcAllocCompactHeightfield());
    Require(compact && rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                                 *compact),
            "compact heightfield");
    solid.reset();
    Require(rcErodeWalkableArea(&context, config.walkableRadius, *compact), "erosion");
    Require(rcBuildDistanceField(&context, *compact), "distance field");
    Require(rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea), "regions");

    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                                        *contours),
            "contours");
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polys(rcAllocPolyMesh());
    Require(polys && rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys), "polygon mesh");
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    Require(detail && rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                            config.detailSampleMaxError, *detail),
            "detail mesh");
    if (polys->npolys == 0) return nullptr;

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
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size), "Detour mesh data (too many vertices for one tile?)");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) dtFree(data);
    Require(mesh != nullptr, "Detour mesh allocation");
    // The mesh owns the data only once its tile is in.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        Require(false, "Detour mesh init");
    }
    return mesh;
}

}  // namespace Engine

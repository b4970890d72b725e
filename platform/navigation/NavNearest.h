#pragma once
// The mesh point nearest to a point, among the polygons within a box around it: what Detour's
// findNearestPoly answers, at a cost bounded by the mesh instead of by the box. Detour visits
// every tile cell a query box covers, occupied or not, so a box around a point far off the mesh
// (a body flung away, a volume of absurd size) would cost time in proportion to its area. Every
// polygon lies inside the mesh's bounds, so the box cut to those bounds meets the same polygons;
// they are measured from the point itself, as Detour measures them. Internal to the navigation
// module (it speaks Detour's types).

#include <recastnavigation/DetourNavMesh.h>

#include <glm/glm.hpp>
#include <optional>

class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

struct NavBounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
};

// The union of the bounds of the mesh's tiles.
NavBounds BoundsOf(const dtNavMesh& mesh);

struct NavNearest {
    glm::vec3 Point{0.0f};
    dtPolyRef Poly = 0;
};

// Nothing when no polygon that passes `filter` lies within `reach` (half extents) of `point`.
std::optional<NavNearest> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                      const NavBounds& bounds, const glm::vec3& point,
                                      const glm::vec3& reach);

}  // namespace Engine

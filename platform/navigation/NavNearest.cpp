/*
 * Snaps a point to the closest place on a Detour mesh. FindNearest cuts the search box to the
 * given bounds and hands it to Detour, which passes the polygons it meets to NearestQuery in
 * batches, and the best one is kept from batch to batch. BoundsOf walks every tile place of the
 * mesh, so its result is passed in instead of being worked out for each search.
 */
#include "platform/navigation/NavNearest.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Detour's own measure: a polygon straight below or above the point counts by its height less
// the tile's climb, any other by the straight line.
class NearestQuery final : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& query, const glm::vec3& point) : query(query), point(point) {}

    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            glm::vec3 closest;
            bool over = false;
            if (dtStatusFailed(query.closestPointOnPoly(refs[i], &point.x, &closest.x, &over))) continue;
            const glm::vec3 offset = point - closest;
            float distance = glm::dot(offset, offset);
            if (over) {
                // With a climb of 0.5, a floor 2 straight below counts as 1.5, squared 2.25, and
                // beats a polygon 1.6 to the side at 2.56. Within the climb the distance is 0.
                const float above = std::abs(offset.y) - tile->header->walkableClimb;
                distance = above > 0.0f ? above * above : 0.0f;
            }
            // Strictly less, so of equally near polygons the first one met wins; Navigation's
            // Sample relies on that order.
            if (distance < best) {
                best = distance;
                found = NavNearest{closest, refs[i]};
            }
        }
    }

    std::optional<NavNearest> found;

private:
    const dtNavMeshQuery& query;
    glm::vec3 point;
    float best = std::numeric_limits<float>::max();
};

}  // namespace

NavBounds BoundsOf(const dtNavMesh& mesh) {
    // Starts inside out, so a mesh without tiles yields Min above Max and FindNearest then finds
    // nothing.
    NavBounds bounds{glm::vec3(std::numeric_limits<float>::max()),
                     glm::vec3(std::numeric_limits<float>::lowest())};
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        bounds.Min = glm::min(bounds.Min,
                              glm::vec3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
        bounds.Max = glm::max(bounds.Max,
                              glm::vec3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
    }
    return bounds;
}

std::optional<NavNearest> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                      const NavBounds& bounds, const glm::vec3& point,
                                      const glm::vec3& reach) {
    for (int axis = 0; axis < 3; ++axis) {
        // Comparisons with NaN are false, so the box test below would let one through.
        if (!std::isfinite(point[axis]) || !std::isfinite(reach[axis])) return std::nullopt;
    }
    const glm::vec3 low = glm::max(point - reach, bounds.Min);
    const glm::vec3 high = glm::min(point + reach, bounds.Max);
    // For a mesh from x 0 to 100 and a point at -5, a reach of 2 gives low 0 and high -3, a miss;
    // a reach of 10 gives 0 to 5, searched as center 2.5 and extent 2.5.
    if (glm::any(glm::greaterThan(low, high))) return std::nullopt;
    const glm::vec3 center = (low + high) * 0.5f;
    const glm::vec3 extents = (high - low) * 0.5f;
    NearestQuery nearest(query, point);
    if (dtStatusFailed(query.queryPolygons(&center.x, &extents.x, &filter, &nearest))) return std::nullopt;
    return nearest.found;
}

}  // namespace Engine

/*
 * Answers each question with a query object of its own, freed on return, so calls share nothing.
 * Both ends are first snapped onto the mesh by FindNearest, the start before the goal, so a start
 * off the mesh is what gets reported even when the goal is off it too. Detour then searches from
 * one polygon to the other, and the last polygon it gives back decides between Reached and
 * EndsShort.
 */
#include "platform/navigation/NavMeshRoute.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/navigation/NavNearest.h"

namespace Engine {

namespace {

// Enough for the longest level; a way longer than this ends short and is reported so.
constexpr int MaxPathPolys = 4096;
constexpr int SearchNodes = 8192;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

}  // namespace

NavRoute FindNavRoute(const dtNavMesh& mesh, const glm::vec3& start, const glm::vec3& startReach,
                      const glm::vec3& goal, const glm::vec3& goalReach) {
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(&mesh, SearchNodes))) {
        throw std::runtime_error("Navigation route query could not be set up");
    }
    const dtQueryFilter filter;  // every polygon with a flag, as the crowd walks them
    NavRoute route;
    const NavBounds bounds = BoundsOf(mesh);
    const auto startPoint = FindNearest(*query, filter, bounds, start, startReach);
    if (!startPoint) {
        route.Result = NavRoute::Outcome::StartOffMesh;
        return route;
    }
    // Filled in before the goal is looked up, so a GoalOffMesh result still carries a usable
    // Start, while its Goal and End stay zero.
    route.Start = startPoint->Point;
    const auto goalPoint = FindNearest(*query, filter, bounds, goal, goalReach);
    if (!goalPoint) {
        route.Result = NavRoute::Outcome::GoalOffMesh;
        return route;
    }
    route.Goal = goalPoint->Point;
    const dtPolyRef startPoly = startPoint->Poly;
    const dtPolyRef goalPoly = goalPoint->Poly;
    std::vector<dtPolyRef> path(MaxPathPolys);
    int count = 0;
    const dtStatus status = query->findPath(startPoly, goalPoly, &route.Start.x, &route.Goal.x, &filter,
                                            path.data(), &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        route.Result = NavRoute::Outcome::EndsShort;
        route.End = route.Start;
        return route;
    }
    const dtPolyRef last = path[static_cast<size_t>(count - 1)];
    // Start and goal on one polygon give a way of one polygon, which passes here. A way cut off by
    // the buffer keeps its first polygons, so its last is not the goal's and it falls through to
    // EndsShort.
    if (last == goalPoly && !dtStatusDetail(status, DT_PARTIAL_RESULT)) {
        route.Result = NavRoute::Outcome::Reached;
        route.End = route.Goal;
        return route;
    }
    route.Result = NavRoute::Outcome::EndsShort;
    if (dtStatusFailed(query->closestPointOnPoly(last, &route.Goal.x, &route.End.x, nullptr)))
        route.End = route.Start;
    return route;
}

}  // namespace Engine

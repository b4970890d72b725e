#include <gtest/gtest.h>

#include <limits>

#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshRoute.h"
#include "platform/navigation/NavTileCache.h"

using namespace Engine;
using Outcome = NavRoute::Outcome;

namespace {

// A 20 × 20 floor (top at y = 0) cut at z = 5 by a wall across it, with an opening of `opening`
// around x = 0 (none when 0).
NavMeshPtr FloorWithWall(float opening) {
    NavGeometry geometry;
    geometry.AddBox(glm::mat4(1.0f), {0, -0.5f, 0}, {20, 1, 20}, true);
    const float side = 10.0f - opening / 2;
    for (const float x : {-(opening + side) / 2, (opening + side) / 2}) {
        geometry.AddBox(glm::mat4(1.0f), {x, 1.5f, 5}, {side, 3, 0.4f}, false);
    }
    return BuildNavMesh(geometry, NavMeshSettings{}, NavTileCache::Process());
}

struct RouteCase {
    const char* name;
    float opening;
    glm::vec3 start;
    glm::vec3 goal;
    Outcome expected;
};

// How far from the start and the goal a mesh point may be. A goal at y = 6 is too far above the
// floor for the 2 allowed vertically.
const glm::vec3 Reach{1, 2, 1};

}  // namespace

TEST(NavMeshRoute, TellsAWayThroughFromOneThatEndsShortOrLeavesTheMesh) {
    const RouteCase cases[] = {
        {"same side", 0, {0, 0, -5}, {3, 0, -8}, Outcome::Reached},
        {"through the opening", 2, {-6, 0, -5}, {6, 0, 8}, Outcome::Reached},
        {"wall without opening", 0, {0, 0, -5}, {0, 0, 8}, Outcome::EndsShort},
        {"opening narrower than an agent", 0.6f, {0, 0, -5}, {0, 0, 8}, Outcome::EndsShort},
        {"start beside the floor", 2, {0, 0, -30}, {0, 0, 8}, Outcome::StartOffMesh},
        {"goal high above the floor", 2, {0, 0, -5}, {0, 6, 8}, Outcome::GoalOffMesh},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const NavMeshPtr mesh = FloorWithWall(c.opening);
        ASSERT_TRUE(mesh);
        const NavRoute route = FindNavRoute(*mesh, c.start, Reach, c.goal, Reach);
        EXPECT_EQ(route.Result, c.expected);
        if (c.expected == Outcome::Reached) {
            EXPECT_EQ(route.End, route.Goal);
        }
        if (c.expected == Outcome::EndsShort) {
            // The wall's near face is at z = 4.8, and the mesh ends before it to leave room for
            // the agent.
            EXPECT_LT(route.End.z, 5.0f) << "the way ends before the wall";
            EXPECT_GT(route.End.z, 3.5f) << "at the nearest the start can walk to the goal";
        }
    }
}

// A goal volume of absurd size, or a start far off the mesh, is answered from the mesh alone:
// Detour would visit every tile cell of the box, which does not end in any useful time.
TEST(NavMeshRoute, AVastReachCostsNoMoreThanTheMesh) {
    const NavMeshPtr mesh = FloorWithWall(2);
    ASSERT_TRUE(mesh);
    const NavRoute vastGoal = FindNavRoute(*mesh, {-6, 0, -5}, Reach, {6, 0, 8}, glm::vec3(1e11f));
    EXPECT_EQ(vastGoal.Result, Outcome::Reached);
    EXPECT_LT(glm::distance(vastGoal.Goal, glm::vec3(6, 0, 8)), 0.5f) << "still the point nearest the goal";
    const NavRoute farStart = FindNavRoute(*mesh, {0, 0, 1e5f}, glm::vec3(1e12f), {0, 0, -5}, Reach);
    EXPECT_EQ(farStart.Result, Outcome::Reached);
    EXPECT_GT(farStart.Start.z, 9.0f) << "the mesh's edge nearest the start";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(FindNavRoute(*mesh, {nan, 0, 0}, Reach, {0, 0, -5}, Reach).Result, Outcome::StartOffMesh);
}

#pragma once
// Whether one place of a baked navigation mesh can be walked to from another, asked of a mesh
// of its own (not the navigation module's), for tools that check levels without playing them.

#include <glm/glm.hpp>

class dtNavMesh;

namespace Engine {

struct NavRoute {
    enum class Outcome {
        StartOffMesh,  // no mesh within `startReach` of the start
        GoalOffMesh,   // no mesh within `goalReach` of the goal
        Reached,       // the way leads onto the goal's own polygon
        EndsShort,     // the way ends at End, the nearest the start can walk to the goal
    };
    Outcome Result = Outcome::StartOffMesh;
    glm::vec3 Start{0.0f};  // the mesh points the start and the goal stand for
    glm::vec3 Goal{0.0f};
    glm::vec3 End{0.0f};  // where the way ends; the goal's mesh point when it is reached
};

// The way from `start` to `goal`. Each stands for the mesh point nearest to it within its reach:
// a box of half-extents `startReach` or `goalReach` around it (for a goal that is a volume, its
// half size). Throws std::runtime_error when Detour cannot set up a query on the mesh.
NavRoute FindNavRoute(const dtNavMesh& mesh, const glm::vec3& start, const glm::vec3& startReach,
                      const glm::vec3& goal, const glm::vec3& goalReach);

}  // namespace Engine

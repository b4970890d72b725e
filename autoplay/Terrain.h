#pragma once
// The ground as the player bot knows it: where the character can walk (routes over the level's
// navigation mesh) and whether a throw has a clear line (nothing solid between, by a ray).

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Object.h"

namespace Engine {
class Runtime;
}

namespace Autoplay {

struct Route {
    std::vector<glm::vec3> corners;  // from the start's mesh point on
    bool reached = false;            // false: it ends as near the goal as the ground allows
    float length = 0.0f;             // along the ground (x and z)
};

class Terrain {
public:
    explicit Terrain(Engine::Runtime& runtime);

    // Without a navigation mesh: the straight line, taken as reached.
    Route RouteBetween(const glm::vec3& from, const glm::vec3& to) const;
    // The walkable point nearest `point`; the point itself without a mesh.
    glm::vec3 NearestWalkable(const glm::vec3& point) const;
    // The mesh lies under `point`. Bridges that came down are in it, since they rebake it.
    bool HasGround(const glm::vec3& point) const;
    // Nothing solid lies between `from` and `to` but the things under `target` (a ray between them;
    // triggers and the character are not solid for it).
    bool ClearLine(const glm::vec3& from, const glm::vec3& to, Engine::ObjectId target,
                   Engine::ObjectId player) const;

private:
    Engine::Runtime& runtime;
};

// A point or direction on the ground plane (x, z), and lengths over it, ignoring height.
inline glm::vec2 Ground(const glm::vec3& v) { return {v.x, v.z}; }
float GroundDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace Autoplay

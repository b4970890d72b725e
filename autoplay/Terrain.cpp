/*
 * Answers questions about walking and throwing by asking the runtime's navigation service and the
 * current physics world afresh on each call. It stores only a reference to the runtime, which must
 * therefore outlive it. Ground tests measure in x and z alone, while the throw test follows a ray
 * in all three axes from hit to hit.
 */
#include "autoplay/Terrain.h"

#include "gameplay/config/Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace Autoplay {

namespace Tags = GameAssets::Scripts::Tags;

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Ground(a) - Ground(b)); }

Terrain::Terrain(Engine::Runtime& runtime) : runtime(runtime) {}

Route Terrain::RouteBetween(const glm::vec3& from, const glm::vec3& to) const {
    Route route;
    const Engine::Navigation& navigation = runtime.Service<Engine::Navigation>();
    if (!navigation.HasNavMesh()) {
        route.corners = {from, to};
        route.reached = true;
    } else {
        Engine::NavPath path = navigation.FindPath(from, to);
        route.corners = std::move(path.Corners);
        route.reached = path.Reached;
    }
    // Starting at 1 leaves the length at zero for an empty or single-corner route. Height is
    // dropped: (0,0,0) to (3,5,4) adds 5.
    for (size_t i = 1; i < route.corners.size(); ++i)
        route.length += GroundDistance(route.corners[i - 1], route.corners[i]);
    return route;
}

glm::vec3 Terrain::NearestWalkable(const glm::vec3& point) const {
    return runtime.Service<Engine::Navigation>().NearestPoint(point).value_or(point);
}

bool Terrain::HasGround(const glm::vec3& point) const {
    // When no nearest point is found, the point is compared with itself, so the answer is true.
    return GroundDistance(NearestWalkable(point), point) < 0.05f;
}

bool Terrain::ClearLine(const glm::vec3& from, const glm::vec3& to, Engine::ObjectId target,
                        Engine::ObjectId player) const {
    Engine::PhysicsWorld* physics = Engine::PhysicsWorld::Current();
    if (!physics) return true;
    glm::vec3 origin = from;
    const glm::vec3 line = to - from;
    float left = glm::length(line);
    // Equal ends would make the division below yield no usable direction.
    if (left <= 0.0f) return true;
    const glm::vec3 direction = line / left;
    // Steps past what does not stop a throw: the character itself, loose throwables it knocks
    // aside and other enemies, which it kills on the way.
    for (int hits = 0; hits < 8; ++hits) {
        const auto hit = physics->Raycast(origin, direction, left);
        if (!hit) return true;
        const Engine::Collider* collider = hit->Collider.Get();
        if (!collider) return true;
        bool passes = false;
        // The collider may sit on a child, so its parents are searched too; reaching the target
        // wins even if a tag matched lower down.
        for (const Engine::SceneObject* at = &collider->Owner(); at; at = at->Parent()) {
            if (at->Id() == target) return true;
            if (at->Id() == player || at->CompareTag(Tags::Throwable) || at->CompareTag(Tags::Enemy))
                passes = true;
        }
        if (!passes) return false;
        // The extra 0.05 starts the next ray beyond the surface just hit: with 10 left and a hit
        // at 4, 5.95 remain.
        const float step = hit->Distance + 0.05f;
        origin += direction * step;
        left -= step;
        if (left <= 0.0f) return true;
    }
    // Eight hits that all let the throw pass count as a clear line.
    return true;
}

}  // namespace Autoplay

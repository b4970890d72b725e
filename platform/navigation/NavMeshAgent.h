#pragma once
// A character that walks over the navigation mesh as one DetourCrowd agent.
//
// Detour owns the agent's position: while the agent drives its object, every frame it writes
// the object's world position from the crowd and turns the object towards where it is going.
// Writing the object's transform from code moves the agent only by the yield rule below (it
// re-seats where the object was put, a frame later); Warp moves it at once. Teleporting,
// re-enabling and re-seating all take the agent out of the crowd and add it again, under a new
// handle.
//
// The agent drives its object only while nothing else moves it. It yields, leaving the crowd,
// while any of these holds:
//  - the object has an enabled dynamic rigid body (physics owns its pose);
//  - the object has a parent (it rides on something: carried, seated, attached);
//  - anything other than the agent moved the object since the agent last drove it or last looked
//    (code, a tween, a parent's motion), checked each frame in the navigation pass, which runs
//    after the update hooks and the tweens.
// Once none holds it re-seats at the mesh point nearest where the object stands, puts the object
// there, and goes on to its destination. An object that stands too far from the mesh waits the
// same way until it is back near it (or a mesh is baked).
//
// A destination anywhere is accepted while there is a mesh: the agent heads for the mesh point
// nearest to it and, when that cannot be reached, parks at the reachable point nearest to it.
// The agent brakes at its acceleration so as to come to rest within StoppingDistance (or 5 cm)
// of where it heads, or has come to rest within its radius of a heading on the mesh's edge; it
// has then arrived, and keeps that destination until a new one is set.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/navigation/Navigation.h"

namespace Engine {

class RigidBody;

class NavMeshAgent final : public Component {
public:
    OVERHEAD_TYPE("Engine.NavMeshAgent")

    static constexpr float ArrivalTolerance = 0.05f;

    // Metres per second, metres per second squared, degrees per second (0: never turns the
    // object). Changes reach the crowd on the next update.
    float Speed() const { return speed; }
    void SetSpeed(float value);
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float value) { angularSpeed = value; }
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value) { stoppingDistance = value; }
    // How far other agents keep off (capped at the crowd's limit of 1 m), and the agent's height.
    // Walls and ledges keep the mesh's agent radius whatever this is.
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);

    // False, and nothing changes, while the agent is disabled or there is no mesh.
    bool SetDestination(const glm::vec3& target);
    // The point the agent heads for: the mesh point nearest the destination, or where it parks
    // when that cannot be reached. Only meaningful while it has a destination.
    const glm::vec3& Destination() const { return heading; }
    // Forgets the destination; the agent brakes.
    void ResetPath();
    // Along the path to where the agent heads while it walks; a straight line while it is
    // stopped, waiting or planning; 0 without a destination.
    float RemainingDistance() const;
    // A destination is set and not yet reached (stopped or waiting agents keep theirs).
    bool HasPath() const { return hasDestination && !arrived; }
    // The crowd is still planning the path.
    bool PathPending() const;

    // Halts at once, keeping the destination; Resume walks on. Stays stopped across new
    // destinations, re-seating and re-enabling.
    void Stop();
    void Resume();
    bool IsStopped() const { return stopped; }

    // Moves the agent and its object to the mesh point near `position` (within about an
    // agent's height), keeping the destination. False, and nothing moves, when no mesh point is
    // near or the agent is disabled.
    bool Warp(const glm::vec3& position);

    // True while the agent holds a place in the crowd (and so drives its object).
    bool IsOnNavMesh() const;
    // World velocity from the crowd; zero while not on the mesh.
    glm::vec3 Velocity() const;
    // The agent's place in the crowd; invalid while not on the mesh.
    NavAgentHandle Handle() const { return handle; }

    // Enabling seats the agent at once where possible; disabling takes it out of the crowd and
    // forgets its destination.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    // The frame's step around the crowd update, called by the module in enable order.
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float deltaTime);
    bool BodyAllowsDriving() const;
    // Whether the object's world pose differs from the one last recorded, recording the new one.
    bool MovedByOthers();
    void RecordPose();
    void Seat(const glm::vec3& position);
    void RequestHeading();
    void FaceVelocity(const glm::vec3& velocity, float deltaTime);

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.4f;
    float height = 2.0f;

    Navigation* navigation = nullptr;  // while enabled
    NavAgentHandle handle;
    bool parametersChanged = false;
    bool hasDestination = false;
    bool arrived = false;
    bool stopped = false;
    glm::vec3 requested{0.0f};  // the mesh point nearest the destination last set
    // The destination last asked for while there was one, and the bake it was looked up on:
    // asking again for exactly that point finds the same mesh point, so it is not looked up again.
    glm::vec3 lastAsked{0.0f};
    uint32_t lastAskedBake = 0;
    glm::vec3 heading{0.0f};  // where the crowd takes the agent: requested, or its parking point

    // The object's world pose as the agent left it after driving, or as it saw it last frame.
    glm::vec3 seenPosition{0.0f};
    glm::quat seenRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The object's rigid body, looked up again only after the scenes' structure changed.
    mutable const RigidBody* body = nullptr;
    mutable uint64_t bodyVersion = ~uint64_t{0};
};

}  // namespace Engine

#include "platform/navigation/NavMeshAgent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SameBits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/WorldLimits.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

// Slower than this the agent is taken to stand still and keeps facing where it faced.
constexpr float FacingMinSpeed = 0.1f;
// Below a frame's worth of acceleration from standing: the agent has come to rest.
constexpr float RestingSpeed = 0.05f;

glm::vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

bool IsPlanning(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavMeshAgent::SetSpeed(float value) {
    speed = value;
    parametersChanged = true;
}

void NavMeshAgent::SetAcceleration(float value) {
    acceleration = value;
    parametersChanged = true;
}

void NavMeshAgent::SetRadius(float value) {
    WorldLimits::CheckWithin(value, 0.0f, WorldLimits::MaxShapeExtent, "Radius");
    radius = value;
    parametersChanged = true;
}

void NavMeshAgent::SetHeight(float value) {
    WorldLimits::CheckWithin(value, 0.0f, WorldLimits::MaxShapeExtent, "Height");
    height = value;
    parametersChanged = true;
}

void NavMeshAgent::OnEnable() {
    navigation = &Runtime::Current().Service<Navigation>();
    navigation->Register(*this);
    handle = {};
    RecordPose();  // enabling is no move
    if (BodyAllowsDriving() && !Owner().Parent()) Seat(GetTransform().Position());
}

void NavMeshAgent::OnDisable() {
    if (!navigation) return;
    navigation->RemoveAgent(handle);
    navigation->Unregister(*this);
    navigation = nullptr;
    hasDestination = false;
    arrived = false;
}

bool NavMeshAgent::IsOnNavMesh() const { return navigation && navigation->IsValid(handle); }

glm::vec3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* agent = navigation ? navigation->CrowdAgent(handle) : nullptr;
    return agent ? ToVec3(agent->vel) : glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!navigation) return false;
    if (hasDestination && target == lastAsked && lastAskedBake == navigation->bakes) return true;
    const auto sample = navigation->Sample(target, true);
    if (!sample) return false;
    lastAsked = target;
    lastAskedBake = navigation->bakes;
    // Asked again for the same point (a chaser re-aiming every frame at someone standing still):
    // keep the path, the arrival and the parking point rather than plan anew.
    if (hasDestination && glm::all(glm::lessThan(glm::abs(sample->Point - requested), glm::vec3(1e-4f))))
        return true;
    hasDestination = true;
    arrived = false;
    requested = sample->Point;
    heading = sample->Point;
    RequestHeading();
    return true;
}

void NavMeshAgent::ResetPath() {
    hasDestination = false;
    arrived = false;
    if (navigation) navigation->ResetMove(handle, false);
}

void NavMeshAgent::Stop() {
    stopped = true;
    if (navigation) navigation->ResetMove(handle, true);
}

void NavMeshAgent::Resume() {
    if (!stopped) return;
    stopped = false;
    RequestHeading();
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!navigation) return false;
    const auto sample = navigation->Sample(position, false);
    if (!sample) return false;
    GetTransform().SetPosition(sample->Point);
    RecordPose();  // the agent's own move
    if (navigation->IsValid(handle)) {
        navigation->RemoveAgent(handle);
        Seat(sample->Point);
    }
    return true;
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasDestination) return 0.0f;
    const dtCrowdAgent* agent = navigation ? navigation->CrowdAgent(handle) : nullptr;
    if (!agent) return glm::distance(GetTransform().Position(), heading);
    const glm::vec3 position = ToVec3(agent->npos);
    if (arrived || stopped || agent->targetState != DT_CROWDAGENT_TARGET_VALID) {
        return glm::distance(position, heading);
    }
    // The crowd keeps the next few corners of the straight path; past the last of them, the rest
    // is counted as the straight line to the end.
    float length = 0.0f;
    glm::vec3 from = position;
    for (int i = 0; i < agent->ncorners; ++i) {
        const glm::vec3 corner = ToVec3(&agent->cornerVerts[3 * i]);
        length += glm::distance(from, corner);
        from = corner;
    }
    const bool reachesEnd =
        agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!reachesEnd) length += glm::distance(from, ToVec3(agent->corridor.getTarget()));
    return length;
}

bool NavMeshAgent::PathPending() const {
    const dtCrowdAgent* agent = navigation ? navigation->CrowdAgent(handle) : nullptr;
    return agent && IsPlanning(*agent);
}

bool NavMeshAgent::BodyAllowsDriving() const {
    if (bodyVersion != SceneObject::StructureVersion()) {
        body = Owner().GetComponent<RigidBody>();
        bodyVersion = SceneObject::StructureVersion();
    }
    return !body || !body->Enabled() || body->IsKinematic();
}

bool NavMeshAgent::MovedByOthers() {
    const Transform& t = GetTransform();
    const bool moved = t.Position() != seenPosition || t.Rotation() != seenRotation;
    RecordPose();
    return moved;
}

void NavMeshAgent::RecordPose() {
    const Transform& t = GetTransform();
    seenPosition = t.Position();
    seenRotation = t.Rotation();
}

void NavMeshAgent::Seat(const glm::vec3& position) {
    const auto sample = navigation->Sample(position, false);
    if (!sample) return;
    handle = navigation->AddAgent(*sample, *this);
    parametersChanged = false;
    if (!navigation->IsValid(handle)) return;
    arrived = false;
    RequestHeading();
}

void NavMeshAgent::RequestHeading() {
    if (!navigation || !navigation->IsValid(handle) || !hasDestination || stopped || arrived) return;
    // Sampled again: the mesh may have been baked anew since the destination was set.
    if (const auto sample = navigation->Sample(requested, true)) {
        const Navigation::MeshPoint target = navigation->KeepOffEdges(*sample, radius);
        heading = target.Point;
        navigation->RequestMove(handle, target);
    }
}

void NavMeshAgent::BeforeCrowdUpdate() {
    const bool moved = MovedByOthers();
    const bool seated = navigation->IsValid(handle);
    if (!seated) handle = {};
    if (moved || Owner().Parent() || !BodyAllowsDriving()) {
        if (seated) navigation->RemoveAgent(handle);
        return;
    }
    if (!seated) {
        Seat(GetTransform().Position());
    } else if (parametersChanged) {
        navigation->UpdateParameters(handle, *this);
        parametersChanged = false;
    }
}

void NavMeshAgent::AfterCrowdUpdate(float deltaTime) {
    const dtCrowdAgent* agent = navigation->CrowdAgent(handle);
    if (!agent) return;
    // A resting agent is left unwritten: a write marks the object's subtree moved, and every
    // moved transform is worked out again where physics or drawing next reads it.
    const glm::vec3 position = ToVec3(agent->npos);
    const glm::vec3 current = GetTransform().Position();
    if (!SameBits(position, current)) GetTransform().SetPosition(position);
    FaceVelocity(ToVec3(agent->vel), deltaTime);
    RecordPose();
    if (!hasDestination || arrived || stopped || agent->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    // The crowd narrows an unreachable target to the nearest point it can reach, which lies on
    // an edge of the reachable part: park clear of that edge instead.
    const glm::vec3 reachable = ToVec3(agent->corridor.getTarget());
    if (glm::distance(reachable, heading) > 1e-3f) {
        const Navigation::MeshPoint parking =
            navigation->KeepOffEdges({reachable, agent->corridor.getLastPoly()}, radius);
        heading = parking.Point;
        navigation->RequestMove(handle, parking);
        return;
    }
    // Braking starts early enough to come to rest at the stopping distance.
    const float remaining = RemainingDistance();
    const float speedNow = glm::length(ToVec3(agent->vel));
    const float braking = acceleration > 0.0f ? speedNow * speedNow / (2.0f * acceleration) : 0.0f;
    const bool closeEnough = remaining - braking <= std::max(stoppingDistance, ArrivalTolerance);
    // The crowd's avoidance keeps an agent about its radius off the mesh's edges, so a heading on
    // an edge (a parking point, say) is as reached once the agent has come to rest that near it.
    const bool restingAtEdge = remaining <= radius + ArrivalTolerance && speedNow < RestingSpeed;
    if (closeEnough || restingAtEdge) {
        arrived = true;
        navigation->ResetMove(handle, false);
    }
}

void NavMeshAgent::FaceVelocity(const glm::vec3& velocity, float deltaTime) {
    const glm::vec3 flat(velocity.x, 0.0f, velocity.z);
    if (angularSpeed <= 0.0f || glm::length(flat) < FacingMinSpeed) return;
    Transform& transform = GetTransform();
    const glm::quat current = transform.Rotation();
    const glm::quat target = LookRotation(glm::normalize(flat));
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    const float step = angularSpeed * deltaTime;
    transform.SetRotation(angle <= step ? target : Slerp(current, target, step / angle));
}

}  // namespace Engine

#pragma once
// What a contact notification carries: copies taken when the contact was gathered, safe to keep
// after the hook returns. Nothing here points into the physics engine.

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "platform/core/Object.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 Point{0.0f};
    // Unit normal pointing from the other collider towards the receiving one.
    glm::vec3 Normal{0.0f};
    // Negative while the colliders overlap.
    float Separation = 0.0f;
};

// One side's view of a touching pair of colliders, handed to OnCollisionBegin / Stay / End.
struct Collision {
    static constexpr int MaxContacts = 4;

    // The receiver's own collider; a receiver with several colliders learns which one touched.
    Ref<Engine::Collider> ThisCollider;
    Ref<Engine::Collider> OtherCollider;
    // Absent when the other collider is static.
    Ref<Engine::RigidBody> OtherRigidBody;
    // The other participant: the object of the other rigid body, or of the other collider when it
    // has none.
    Ref<SceneObject> OtherObject;
    // Velocity of the receiver's body minus the other's, as they entered the step (static sides
    // count as still), so its length is the speed of impact.
    glm::vec3 RelativeVelocity{0.0f};
    // Total impulse the solver applied to the receiver during the step; zero for an end.
    glm::vec3 Impulse{0.0f};
    // Up to MaxContacts points of the step's contact; none for an end.
    int ContactCount = 0;
    std::array<ContactPoint, MaxContacts> Contacts{};

    std::span<const ContactPoint> GetContacts() const {
        return {Contacts.data(), static_cast<size_t>(ContactCount)};
    }
};

}  // namespace Engine

/*
 * Switches a character between animated and limp by flipping the same references in opposite
 * directions, with the resting state set on each enable. Topple only adds velocity, so it has to
 * follow WakeUp: a kinematic body does not respond to forces.
 */
#include "gameplay/ragdoll/RagdollController.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace GameAssets::Scripts {

void RagdollController::OnEnable() { Sleep(); }

void RagdollController::Sleep() {
    for (const auto& collider : colliders) collider->SetEnabled(false);
    for (const auto& body : rigidbodies) {
        body->SetIsKinematic(true);
        body->Sleep();
    }
    baseCollider->SetEnabled(true);
    animator->SetEnabled(true);
}

void RagdollController::WakeUp() {
    baseCollider->SetEnabled(false);
    animator->SetEnabled(false);
    for (const auto& collider : colliders) collider->SetEnabled(true);
    // Read once: the parts are this object's descendants, and none of the steps turns it.
    const glm::vec3 impulse = -KnockBackImpulse * GetTransform().Forward();
    for (const auto& body : rigidbodies) {
        // Must come before the impulse, which would not move a body that is still kinematic.
        body->SetIsKinematic(false);
        body->Owner().SetLayer(noneCollisionLayer);
        body->WakeUp();
        body->AddForce(impulse, Engine::ForceMode::Impulse);
    }
}

void RagdollController::Topple(const glm::vec3& velocity) {
    float lowest = 0.0f;
    float highest = 0.0f;
    bool first = true;
    for (const auto& body : rigidbodies) {
        const float y = body->GetTransform().Position().y;
        lowest = first ? y : std::min(lowest, y);
        highest = first ? y : std::max(highest, y);
        first = false;
    }
    // The lower limit avoids a division by zero when all parts lie at one height; each then gets
    // FeetShare.
    const float span = std::max(highest - lowest, 1e-3f);
    for (const auto& body : rigidbodies) {
        // Parts at heights 0.1, 0.9 and 1.7 get 0, 0.5 and 1, and so -0.3, 0.35 and 1.0 times the
        // velocity.
        const float height = (body->GetTransform().Position().y - lowest) / span;
        body->AddForce(velocity * (FeetShare + (1.0f - FeetShare) * height),
                       Engine::ForceMode::VelocityChange);
    }
}

}  // namespace GameAssets::Scripts

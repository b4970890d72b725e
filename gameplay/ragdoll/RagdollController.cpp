/*
 * Switches a character between one animated body and many loose parts by turning two sets of
 * physics components on and off in opposition.
 */
#include "gameplay/ragdoll/RagdollController.h"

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
        // Comes before the impulse, because a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        body->Owner().SetLayer(noneCollisionLayer);
        body->WakeUp();
        // An impulse changes speed by impulse over mass: 10 gives a 2 kg part 5 m/s and a 5 kg
        // part 2 m/s.
        body->AddForce(impulse, Engine::ForceMode::Impulse);
    }
}

}  // namespace GameAssets::Scripts

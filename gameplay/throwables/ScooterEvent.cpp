/*
 * Narrows collisions down to those with a collider whose owner is tagged Player, then detaches the
 * ragdoll's object before waking it, so it goes limp already free of the scooter.
 */
#include "gameplay/throwables/ScooterEvent.h"

#include "gameplay/config/Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace GameAssets::Scripts {

void ScooterEvent::OnCollisionBegin(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.OtherCollider.Get();
    if (!other || !other->Owner().CompareTag(Tags::Player)) return;
    RagdollController& rider = *ragdollController;
    rider.Owner().SetParent(nullptr, true);
    rider.WakeUp();
}

}  // namespace GameAssets::Scripts

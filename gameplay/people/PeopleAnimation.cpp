/*
 * Latches a person as picked up, after which a contact with something other than the player turns
 * the body grey and limp.
 */
#include "gameplay/people/PeopleAnimation.h"

#include "gameplay/config/GameConfig.h"
#include "gameplay/config/Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace GameAssets::Scripts {

void PeopleAnimation::OnPickUp() {
    animator->Play(PickUpState);
    isPickedUp = true;
}

void PeopleAnimation::OnCollisionBegin(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.OtherCollider.Get();
    // Touching the player is ignored, since the carrier's own body would otherwise set off the
    // ragdoll.
    if (!other || other->Owner().CompareTag(Tags::Player) || !isPickedUp) return;
    const Engine::Ref<Engine::Material>& grey = GameConfig::Require().greyMat;
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : skinnedMeshRenderer)
        renderer->SharedMaterial = grey;
    ragdollController->WakeUp();
}

}  // namespace GameAssets::Scripts

#pragma once
// A person's pick-up animation and its fall after a throw.
//
// OnPickUp plays "PickUp" by state name and marks the person picked up for good. From then on every
// contact of the person's body with anything not tagged "Player" greys the body and wakes the
// ragdoll, so a thrown person goes grey and limp where it lands (and every later contact repeats
// both). Our characters are built from primitive parts, so the body mesh is the list of the
// renderers that make up the body.

#include <vector>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"

namespace GameAssets::Scripts {

class PeopleAnimation final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PeopleAnimation")

    static constexpr std::string_view PickUpState = "PickUp";

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<RagdollController> ragdollController;
    std::vector<Engine::Ref<Engine::MeshRenderer>> skinnedMeshRenderer;

    void OnPickUp();
    bool IsPickedUp() const { return isPickedUp; }

    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    bool isPickedUp = false;
};

}  // namespace GameAssets::Scripts

#pragma once
// A scooter's rider falls off when the character bumps into the scooter: the rider's ragdoll
// object leaves its parent in the scooter, keeping its place in the world, and goes limp. Every
// bump repeats the wake-up (another knock-back).

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"

namespace GameAssets::Scripts {

class ScooterEvent final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.ScooterEvent")

    Engine::Ref<RagdollController> ragdollController;

    void OnCollisionBegin(const Engine::Collision& collision) override;
};

}  // namespace GameAssets::Scripts

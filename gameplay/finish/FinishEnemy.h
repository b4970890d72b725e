#pragma once
// A target of the finish throw. Every entry of the finish throwable (tag "FinishThrowable") into
// its trigger makes it limp, pushes its body by (−p, −p, −p) in world axes on top of the limp
// knock-back, p = GameConfig.CounterForcePower, and turns it grey, again on every entry. It has
// no dead flag, raises no event and takes no part in experience, platforms or the enemy tracker.

#include <vector>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace GameAssets::Scripts {

class FinishEnemy final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.FinishEnemy")

    Engine::Ref<Engine::RigidBody> rb;
    Engine::Ref<RagdollController> ragdollController;
    // The renderers of the visible body.
    std::vector<Engine::Ref<Engine::MeshRenderer>> bodyMesh;

    void OnTriggerBegin(Engine::Collider& other) override;
};

}  // namespace GameAssets::Scripts

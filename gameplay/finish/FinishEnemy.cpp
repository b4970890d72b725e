#include "gameplay/finish/FinishEnemy.h"

#include "gameplay/config/GameConfig.h"
#include "gameplay/config/SceneSearch.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace GameAssets::Scripts {

namespace {
constexpr std::string_view FinishThrowableTag = "FinishThrowable";
}

void FinishEnemy::OnTriggerBegin(Engine::Collider& other) {
    if (!other.Owner().CompareTag(FinishThrowableTag)) return;
    const GameConfig& config = GameConfig::Require();
    // Limp first: rb is a part of the resting ragdoll, kinematic until WakeUp, and a kinematic
    // body ignores impulses.
    ragdollController->WakeUp();
    rb->AddForce(glm::vec3(-config.CounterForcePower), Engine::ForceMode::Impulse);
    for (const auto& mesh : bodyMesh) mesh->SharedMaterial = config.greyMat;
    RecordMoment("finish_enemy_hit", {{"enemy", Owner().Path()}});
}

}  // namespace GameAssets::Scripts

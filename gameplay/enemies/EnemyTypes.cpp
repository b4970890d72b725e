/*
 * Registers the enemy components under the field names that content files use.
 */
#include "gameplay/enemies/EnemyTypes.h"

#include "gameplay/enemies/Enemy.h"
#include "gameplay/enemies/EnemyHandler.h"

namespace GameAssets::Scripts {

void RegisterEnemyTypes(Engine::TypeRegistry& registry) {
    // playerPos and isDead are not offered to content: OnEnable looks the first up by tag, and the
    // second is set by the death.
    registry.Component<Enemy>()
        .Field("navMeshAgent", &Enemy::navMeshAgent)
        .Field("animationController", &Enemy::animationController)
        .Field("ragdollController", &Enemy::ragdollController)
        .Field("bodyMesh", &Enemy::bodyMesh)
        .Field("coll", &Enemy::coll)
        .Field("waitsForFirstThrow", &Enemy::waitsForFirstThrow)
        .Field("onKilled", &Enemy::onKilled);
    registry.Component<EnemyHandler>();
}

}  // namespace GameAssets::Scripts

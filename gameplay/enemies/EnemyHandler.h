#pragma once
// The level's tracker of living enemies, one per level scene: it makes the chase decision for all
// of them every frame from the first GameStart after it was enabled until the first GameLost (a
// win does not stop the chase), and switches the character to GameConfig.PlayerEndSped whenever a
// removal leaves the list empty.
//
// The list is taken once, when the handler is enabled, from the Enemy components on active
// objects of the loaded scenes, so the handler must be enabled after the level's enemies: it
// stands after them in the level scene. It holds references only.

#include <vector>

#include "framework/singletons/MonoSingleton.h"
#include "gameplay/enemies/Enemy.h"

namespace GameAssets::Scripts {

class EnemyHandler final : public VornFramework::MonoSingleton<EnemyHandler> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.EnemyHandler")

    // Spelled as the designers spell it; not a content key, but kept for one name across the game.
    std::vector<Engine::Ref<Enemy>> enemys;

    // Also on a call for an enemy that is not tracked: an empty list then sets the end speed again.
    void RemoveFromList(Enemy& enemy);

    void OnEnable() override;

private:
    void CheckMovement();
};

}  // namespace GameAssets::Scripts

#pragma once
// The game scene's entry to level loading: starts the current level on its first frame and
// serves the panels' continue and restart buttons. It lives and dies with the game scene.

#include <string>

#include "flow/level/GameLevelSystem.h"
#include "flow/level/LevelLoader.h"
#include "framework/singletons/MonoSingleton.h"

namespace GameAssets::Scripts {

class LevelManager final : public VornFramework::MonoSingleton<LevelManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.LevelManager")

    void OnFirstFrame() override { levelLoader->LoadFirstLevel(); }

    void LoadNextLevel() { levelLoader->LoadNextLevel(); }
    void RestartLevel() { levelLoader->RestartLevel(); }
    // The level number shown to the player: the 1-based running number, in decimal.
    std::string GetCurrentLevel() const;

    Engine::Ref<LevelLoader> levelLoader;
    Engine::Ref<GameLevelSystem> levelSystem;
};

}  // namespace GameAssets::Scripts

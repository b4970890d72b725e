#pragma once
// Starts levels. The game scene ("Game") stays loaded for a level's life and the level's own
// scene is loaded additively on top of it; moving on, restarting and going back all reload the
// whole game scene in single mode, after which the new LevelManager starts the level that is
// current by then. The loader is an asset, so its state survives those reloads.
//
// A level is ready when its scene is in place, its root marker has been handed the current level
// and onNextLevelLoaded has been raised. A level scene without a root marker, or a current level
// that is not a GameLevel, makes that step throw: the scene stays loaded but the channel is not
// raised.

#include <cstdint>
#include <functional>
#include <string_view>

#include "flow/level/LevelElements.h"
#include "flow/level/LevelSystem.h"
#include "flow/level/Zoning.h"
#include "framework/events/GameEventBase.h"
#include "platform/core/Asset.h"

namespace GameAssets::Scripts {

class LevelLoader final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.LevelLoader")

    static constexpr std::string_view GameSceneName = "Game";

    // Loads the level scene numbered CurrentLevelIndex + 1, or takes it as it is when it is
    // already open; then applies the colour zone right away, before the scene has arrived.
    void LoadFirstLevel();
    // Next and previous move the level system first, so its indices are saved before the reload
    // starts; a restart only reloads.
    void LoadNextLevel();
    void RestartLevel();
    void LoadPreviousLevel();
    // Builds the level in play afresh from its content, for designers who edit it while it runs:
    // its scene is unloaded and loaded again and the level becomes ready as after LoadFirstLevel,
    // then `ready` runs. The game scene (character, cameras, panels), the level system and the
    // colour zone stay as they are. False, with nothing started, when no level is in play.
    bool ReloadCurrentLevel(std::function<void()> ready);

    // Both still name the previous level after a reload, until the new one is ready.
    Engine::Ref<GameLevel> CurrentLevel() const { return currentLevel; }
    const LevelElements& CurrentLevelElements() const { return currentLevelElements; }

    Engine::Ref<VornFramework::LevelSystem> levelSystem;
    Engine::Ref<Tessel::GameEvent> onNextLevelLoaded;
    Engine::Ref<Zoning> zoning;

private:
    // A number whose level scene is not at its place in the build falls back to level scene 1 (a
    // scene of another kind after the levels does not stand in for it); the level system is left
    // as it is. An open scene of that number is unloaded first.
    void LoadLevelAsync(int32_t number, std::function<void(const LevelElements&)> completion);
    // LoadLevelAsync, then the level is made ready and `ready` (when set) runs.
    void LoadLevelAndRaise(int32_t number, std::function<void()> ready);
    void RaiseNextLevelLoaded();
    static void ReloadGameScene();

    LevelElements currentLevelElements;
    Engine::Ref<GameLevel> currentLevel;
};

}  // namespace GameAssets::Scripts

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
#include <memory>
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
    //
    // `started` says the game had been started (and has not ended) in the old level. The fresh
    // level is then started too, and only it: while its scene is built, the registry's GameStart
    // names a channel of this reload's own, raised once right after LevelLoaded. So the level
    // scene's components that wait for the start through the registry (enemies, people) hear it,
    // and the game scene's start handlers (analytics, panels, the character) never run twice.
    // Anything else that asks the registry for GameStart while the scene is built hears that
    // channel too; a component wired to the shared start channel directly is not started.
    bool ReloadCurrentLevel(bool started, std::function<void()> ready);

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

    // Points the registry's GameStart at `reloadStart` until the fresh level is ready; the
    // returned step puts the registry back and raises that start.
    std::function<void()> DivertGameStart();

    LevelElements currentLevelElements;
    Engine::Ref<GameLevel> currentLevel;
    // Outlives the reload so the registry entry never names a dead channel, even when the fresh
    // scene fails to build and the entry stays until the game scene is reloaded.
    std::unique_ptr<Tessel::GameEvent> reloadStart;
};

}  // namespace GameAssets::Scripts

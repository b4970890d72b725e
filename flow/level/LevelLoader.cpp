#include "flow/level/LevelLoader.h"

#include <stdexcept>
#include <string>

#include "flow/level/LevelExtensions.h"
#include "flow/state/EventManager.h"
#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

void LevelLoader::LoadFirstLevel() {
    const int32_t index = levelSystem->CurrentLevelIndex();
    const int32_t number = index + 1;
    if (Engine::Scene* open =
            Engine::Runtime::Current().GetSceneByName(LevelExtensions::LevelSceneName(number))) {
        // An open scene is made ready within this call, so the channel is raised before the colour
        // zone changes; a loaded one raises it on a later frame.
        currentLevelElements = LevelExtensions::GetNextLevelElements(*open, index);
        RaiseNextLevelLoaded();
    } else {
        LoadLevelAndRaise(number, {});
    }
    zoning->ShowNextSkin();
}

bool LevelLoader::ReloadCurrentLevel(bool started, std::function<void()> ready) {
    const Engine::Ref<Engine::Scene> scene = currentLevelElements.Scene();
    if (!scene) return false;
    if (started) {
        // The capture calls DivertGameStart now, before the load begins, so the fresh scene's
        // components find the diverted entry. Only start() waits for the level to be ready.
        ready = [start = DivertGameStart(), ready = std::move(ready)] {
            start();
            if (ready) ready();
        };
    }
    // The number comes from the open scene, not the level system, so a level that fell back to
    // scene 1 reloads scene 1.
    LoadLevelAndRaise(scene->BuildIndex(), std::move(ready));
    return true;
}

std::function<void()> LevelLoader::DivertGameStart() {
    EventManager& registry = EventManager::Require();
    // The first entry of a type is the one the registry uses, so an entry put in front takes the
    // type over without touching the designer's entries; one left by a reload that never became
    // ready goes first.
    const Engine::Ref<Tessel::GameEventBase> leftover(reloadStart.get());
    if (leftover)
        std::erase_if(registry.events, [&](const GameEvents& entry) { return entry.gameEvent == leftover; });
    reloadStart = std::make_unique<Tessel::GameEvent>();
    reloadStart->SetTraceEventType(std::string(ToString(GameEventType::GameStart)));
    const Engine::Ref<Tessel::GameEventBase> start(*reloadStart);
    registry.events.insert(registry.events.begin(), GameEvents{start, GameEventType::GameStart});
    return [start, registryRef = Engine::Ref<EventManager>(registry)] {
        if (EventManager* still = registryRef.Get()) {
            std::erase_if(still->events, [&](const GameEvents& entry) { return entry.gameEvent == start; });
        }
        if (start) start->Raise();
    };
}

void LevelLoader::LoadNextLevel() {
    levelSystem->ProceedToNextLevel();
    ReloadGameScene();
}

void LevelLoader::RestartLevel() { ReloadGameScene(); }

void LevelLoader::LoadPreviousLevel() {
    levelSystem->ProceedToPreviousLevel();
    ReloadGameScene();
}

void LevelLoader::LoadLevelAsync(int32_t number, std::function<void(const LevelElements&)> completion) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // The level belongs to the game scene that asked for it; once that is being replaced (the
    // runner opened on its first frames), the level would arrive in the wrong world.
    if (runtime.SceneChangePending()) return;
    // The saved number has no scene when the build does not hold its level scene at position
    // `number`; a scene of another kind after the levels (the runner) does not count as one.
    if (runtime.BuildSceneCount() < number + 1 ||
        runtime.BuildIndexOf(LevelExtensions::LevelSceneName(number)) != number) {
        number = 1;
    }
    if (runtime.GetSceneByName(LevelExtensions::LevelSceneName(number))) runtime.UnloadScene(number);
    LevelExtensions::LoadLevelAsync(number,
                                    [number, completion = std::move(completion)](Engine::Scene& scene) {
                                        completion(LevelExtensions::GetNextLevelElements(scene, number));
                                    });
}

void LevelLoader::LoadLevelAndRaise(int32_t number, std::function<void()> ready) {
    LoadLevelAsync(number, [self = Engine::Ref<LevelLoader>(this),
                            ready = std::move(ready)](const LevelElements& elements) {
        if (!self) return;
        self->currentLevelElements = elements;
        self->RaiseNextLevelLoaded();
        if (ready) ready();
    });
}

void LevelLoader::RaiseNextLevelLoaded() {
    const Engine::Ref<VornFramework::Level> current = levelSystem->Current();
    if (!current) throw Engine::MissingReferenceError("The current level of the level system is not set");
    const auto gameLevel = Engine::RefCast<GameLevel>(current);
    if (!gameLevel) {
        throw std::invalid_argument("The current level '" + current->Name() + "' is a " +
                                    std::string(current->TypeName()) + ", not a " +
                                    std::string(GameLevel::StaticTypeName));
    }
    // Assigned only after both checks, so a throw above leaves the previous level named here.
    currentLevel = gameLevel;
    currentLevelElements.EnvironmentRoot()->Init(*currentLevel);
    onNextLevelLoaded->Raise();
}

void LevelLoader::ReloadGameScene() {
    Engine::Runtime::Current().LoadScene(GameSceneName, Engine::LoadMode::Single);
}

}  // namespace GameAssets::Scripts

#pragma once
// A stack-runner scene built in code, for the runner's own tests and those of its course.

#include <optional>

#include "flow/state/EventManager.h"
#include "gameplay/runner/StackController.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/tween/TweenRunner.h"
#include "services/feedback/HapticManager.h"
#include "services/pools/PoolManager.h"
#include "services/pools/PooledObject.h"

namespace TestSupport {

namespace Game = GameAssets::Scripts;

struct Settings {
    float startStackCount = 0.0f;
    float forwardSpeed = 1.0f;
    // The stored vibration switch; absent when empty.
    std::optional<int> haptic = std::nullopt;
};

// A runner scene built in code: the registry with GameStart, GameWon and GameLost, the haptics service, a
// ten-copy "Domino" pool (so the feed also makes the pool grow), and the runner with its model; its first
// frame has run.
struct RunnerScene {
    using Runtime = Engine::Runtime;
    using SceneObject = Engine::SceneObject;
    Runtime runtime;
    Tessel::GameEvent& gameStart = runtime.Assets().Create<Tessel::GameEvent>("channels/GameStart");
    Tessel::GameEvent& gameWon = runtime.Assets().Create<Tessel::GameEvent>("channels/GameWon");
    Tessel::GameEvent& gameLost = runtime.Assets().Create<Tessel::GameEvent>("channels/GameLost");
    Game::StackController* runner = nullptr;
    SceneObject* model = nullptr;
    int haptics = 0;

    explicit RunnerScene(Settings settings = {}) {
        runtime.Service<Engine::TweenRunner>();
        if (settings.haptic) runtime.Prefs().SetInt(Game::HapticManager::hapticKey, *settings.haptic);
        runtime.Service<Engine::TemplateLibrary>().Add(
            "templates/Domino", [](Engine::Scene& s, SceneObject* parent) -> SceneObject& {
                SceneObject& domino = s.CreateObject("Domino", parent);
                domino.AddComponent<Game::PooledObject>();
                return domino;
            });
        runtime.Trace().SetObserver([this](const nlohmann::ordered_json& line) {
            if (line["kind"] == "haptic" && line["pattern"] == "LightImpact") ++haptics;
        });
        runtime.CreateScene("Runner", [&](Engine::Scene& s) {
            SceneObject& managers = s.CreateObject("Managers");
            auto& events = managers.AddComponent<Game::EventManager>().events;
            events.push_back({&gameStart, Game::GameEventType::GameStart});
            events.push_back({&gameWon, Game::GameEventType::GameWon});
            events.push_back({&gameLost, Game::GameEventType::GameLost});
            managers.AddComponent<Game::HapticManager>();
            Game::Pool pool;
            pool.Name = "Domino";
            pool.Size = 10;  // grows past it: the rows here take up to 60 copies
            pool.Template = {"templates/Domino"};
            s.CreateObject("Pools").AddComponent<Game::PoolManager>().pools.push_back(pool);
            SceneObject& root = s.CreateObject("Runner");
            model = &s.CreateObject("Model", &root);
            runner = &root.AddComponent<Game::StackController>();
            runner->playerModel = model;
            runner->frontStackOffset = 0.5f;
            runner->backStackOffset = 0.3f;
            runner->startStackCount = settings.startStackCount;
            runner->minXPos = -3.0f;
            runner->maxXPos = 3.0f;
            runner->forwardSpeed = settings.forwardSpeed;
            runner->sensitivity = 5.0f;
            runner->waveFrequency = 0.25f;
            runner->wavePunchScale = 0.5f;
        });
        runtime.RunFrame();
    }

    Engine::Scene& Scene() const { return *runtime.GetSceneByName("Runner"); }
    SceneObject& Back(size_t index) const { return *runner->BackStack().at(index); }
    // A loose item, as a designer might hand one to a collect.
    SceneObject& Loose(const char* name) { return Scene().CreateObject(name); }
};

}  // namespace TestSupport

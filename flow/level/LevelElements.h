#pragma once
#include <cstdint>

#include "flow/level/EnvironmentRoot.h"
#include "platform/core/Scene.h"

namespace GameAssets::Scripts {

// What the level loader found in a loaded level scene. The root marker is absent when no root
// object of the scene carries one.
class LevelElements {
public:
    LevelElements() = default;
    LevelElements(int32_t index, Engine::Ref<Engine::Scene> scene,
                  Engine::Ref<Scripts::EnvironmentRoot> environmentRoot)
        : scene(scene), environmentRoot(environmentRoot), levelIndex(index) {}

    Engine::Ref<Engine::Scene> Scene() const { return scene; }
    Engine::Ref<Scripts::EnvironmentRoot> EnvironmentRoot() const { return environmentRoot; }
    // Recorded for whoever inspects the loader; the game does not read it.
    int32_t LevelIndex() const { return levelIndex; }

private:
    Engine::Ref<Engine::Scene> scene;
    Engine::Ref<Scripts::EnvironmentRoot> environmentRoot;
    int32_t levelIndex = 0;
};

}  // namespace GameAssets::Scripts

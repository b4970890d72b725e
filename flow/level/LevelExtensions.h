#pragma once
// Level scenes by number: level scene n is named "Level<n>" (decimal, no leading zeros) and
// stands at position n of the build's scene list.

#include <cstdint>
#include <functional>
#include <string>

#include "flow/level/LevelElements.h"
#include "platform/core/Scene.h"

namespace GameAssets::Scripts {

struct LevelExtensions {
    static std::string LevelSceneName(int32_t number);
    // Starts an additive load; once it completes, the scene of that name is looked up and passed
    // on, on the main thread and on a later frame. Throws std::invalid_argument when the build
    // has no scene of that name.
    static void LoadLevelAsync(int32_t number, std::function<void(Engine::Scene&)> callback);
    // The first root object (in the scene's order) carrying an EnvironmentRoot supplies it.
    static LevelElements GetNextLevelElements(Engine::Scene& scene, int32_t index);
};

}  // namespace GameAssets::Scripts

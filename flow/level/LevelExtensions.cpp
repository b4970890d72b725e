/*
 * Turns a level number into a scene name, loads that scene on top of the open ones and looks for
 * its root marker.
 */
#include "flow/level/LevelExtensions.h"

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

std::string LevelExtensions::LevelSceneName(int32_t number) { return "Level" + std::to_string(number); }

void LevelExtensions::LoadLevelAsync(int32_t number, std::function<void(Engine::Scene&)> callback) {
    std::string name = LevelSceneName(number);
    auto load = Engine::Runtime::Current().LoadScene(name, Engine::LoadMode::Additive);
    // The callback runs after this function has returned, so it owns both the name and the
    // caller's callback.
    load->OnCompleted([name = std::move(name), callback = std::move(callback)](Engine::Scene&) {
        Engine::Scene* scene = Engine::Runtime::Current().GetSceneByName(name);
        if (!scene) throw Engine::MissingReferenceError("The level scene '" + name + "' is not loaded");
        callback(*scene);
    });
}

LevelElements LevelExtensions::GetNextLevelElements(Engine::Scene& scene, int32_t index) {
    for (Engine::SceneObject* root : scene.RootObjects()) {
        if (auto* environmentRoot = root->GetComponent<EnvironmentRoot>())
            return LevelElements(index, &scene, environmentRoot);
    }
    // A scene without a marker still yields its elements, with the root left empty for the caller
    // to handle.
    return LevelElements(index, &scene, nullptr);
}

}  // namespace GameAssets::Scripts

#include "platform/content/ContentReview.h"

namespace Engine {

Scene* ContentReview::BuiltScene(const std::string& name) {
    if (auto it = scenes.find(name); it != scenes.end()) return it->second.get();
    auto scene = std::make_unique<Scene>(name, runtime.BuildIndexOf(name));
    try {
        loader.BuildScene(name, *scene, true);
    } catch (const ContentError&) {
        scene.reset();  // its problems are reported by the file check
    }
    return scenes.emplace(name, std::move(scene)).first->second.get();
}

void ContentReview::Problem(const Object& where, const std::string& member, std::string message) {
    const ContentLocation location = loader.LocationOf(where);
    problems.push_back({location.file.empty() ? std::string("(unknown file)") : location.file,
                        location.jsonPath + member, std::move(message)});
}

}  // namespace Engine

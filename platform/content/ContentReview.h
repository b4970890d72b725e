#pragma once
// The designers' rules that the game depends on, checked by `overhead validate` and at start-up
// after every file has loaded cleanly. Each game folder contributes its rules; a rule looks at the
// loaded assets and at dormant builds of the scenes, and reports problems at the content that
// breaks it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"

namespace Engine {

class ContentReview {
public:
    ContentReview(Runtime& runtime, ContentLoader& loader) : runtime(runtime), loader(loader) {}
    // The dormant builds go, and with them what the loader remembered of where they came from.
    ~ContentReview();
    ContentReview(const ContentReview&) = delete;
    ContentReview& operator=(const ContentReview&) = delete;

    Runtime& GetRuntime() { return runtime; }
    AssetStore& Assets() { return runtime.Assets(); }
    const ProjectSettings& Settings() { return runtime.Service<ProjectSettings>(); }
    const std::filesystem::path& ContentRoot() const { return loader.Root(); }
    const TypeRegistry& Registry() const { return loader.Registry(); }
    // A dormant (never live) build of a build scene; nullptr when it does not build.
    Scene* BuiltScene(const std::string& name);
    // A dormant build of a template (its root); nullptr when it does not build.
    SceneObject* BuiltTemplate(const std::string& path);
    // The roots of every build scene and of every template, dormant, for rules that look at all
    // placed content; what does not build is skipped (the file check reports it).
    void ForEachBuiltRoot(const std::function<void(const SceneObject& root)>& visit);

    // Whether `component` would run once its scene is live: it is enabled and its object and
    // every parent are active (dormant builds keep only the written flags, so they are read here).
    static bool WouldRun(const Component& component);
    // Where the loader built `object` from (file and JSON path); empty when unknown.
    ContentLocation Location(const Object& object) const { return loader.LocationOf(object); }

    // The one T in the build scene `sceneName`, for parts the game finds at run time as the first
    // running one of their type. Reports a problem when there is none or more than one (and
    // returns nothing), and when the one there would not run (and still returns it).
    template <typename T>
    T* SoleRunning(const std::string& sceneName);

    // A problem at the content of `where` (an asset, object or component); `member` is appended
    // to its JSON path (for example "/fields/events").
    void Problem(const Object& where, const std::string& member, std::string message);
    void Problem(std::string file, std::string jsonPath, std::string message) {
        problems.push_back({std::move(file), std::move(jsonPath), std::move(message)});
    }
    const std::vector<ContentProblem>& Problems() const { return problems; }

private:
    Runtime& runtime;
    ContentLoader& loader;
    std::map<std::string, std::unique_ptr<Scene>> scenes;
    std::map<std::string, std::unique_ptr<Scene>> templates;  // each built into a scene of its own
    std::vector<ContentProblem> problems;
};

template <typename T>
T* ContentReview::SoleRunning(const std::string& sceneName) {
    Scene* scene = BuiltScene(sceneName);
    if (!scene) return nullptr;
    std::vector<T*> found;
    for (SceneObject* object : scene->AllObjects()) {
        for (T* component : object->template GetComponents<T>()) found.push_back(component);
    }
    const std::string type(T::StaticTypeName);
    if (found.size() != 1) {
        Problem("scenes/" + sceneName + ".json", "",
                "the scene needs exactly one " + type + ", found " + std::to_string(found.size()));
        return nullptr;
    }
    if (!WouldRun(*found.front())) {
        Problem(*found.front(), "",
                "the " + type +
                    " is switched off (disabled, or its object or a parent is inactive); the game looks only "
                    "for a running one");
    }
    return found.front();
}

using ContentRule = std::function<void(ContentReview&)>;

// Every required reference field (TypeBuilder::Required) is set: on every asset, and on every
// component of the build's scenes as they are built (a template's field may be set by the scene
// that places it).
ContentRule RequiredReferencesRule();

}  // namespace Engine

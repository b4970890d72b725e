#pragma once
// The content loader's scene builder: one scene build or template instantiation from the
// content's object descriptions (see ContentLoader.h for the format). Every object is created
// first and every field read afterwards, so references may point anywhere in the file; every
// problem of every file the build touches is collected, none thrown. Which file is read, what
// becomes live and which assets load stay the loader's.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/LoadContext.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Asset.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Engine {

class ContentLoader;

class ContentSceneBuilder {
public:
    // `recordLocations` makes the loader remember where each object came from (LocationOf).
    ContentSceneBuilder(ContentLoader& loader, Scene& scene, bool recordLocations);

    // A load context for `file` whose object references are paths from the scene's roots.
    LoadContext& SceneContext(const std::string& file);
    // Creates the object described by `json` (and its subtree) under `parent`.
    SceneObject* BuildObject(const nlohmann::json& json, SceneObject* parent, LoadContext& context);
    // Builds a template's object tree; references inside resolve relative to its root.
    SceneObject* BuildObjectFromTemplate(const std::string& templatePath, SceneObject* parent,
                                         LoadContext& referrer);
    // Reads every pending field; returns all problems of every file this build touched.
    std::vector<ContentProblem> Finish();
    // The assets the built fields refer to, for the loader to load once the build holds.
    std::vector<Asset*> ReferencedAssets() const;

private:
    // Field values wait until every object of the file exists, so references can point anywhere.
    struct PendingFields {
        LoadContext* context;
        std::vector<std::string> path;
        void* self;
        const TypeInfo* type;
        const nlohmann::json* fields;
    };

    LoadContext& NewContext(const std::string& file, std::function<SceneObject*(std::string_view)> resolver);
    void Remember(const Object& object, const LoadContext& context);
    void ApplyPlacement(const nlohmann::json& json, SceneObject& object, LoadContext& context);
    void ApplyComponents(const nlohmann::json& json, SceneObject& object, LoadContext& context);
    void AddComponent(const nlohmann::json& json, SceneObject& object, LoadContext& context);
    SceneObject* BuildTemplateInstance(const nlohmann::json& json, SceneObject* parent,
                                       LoadContext& sceneContext);
    void Override(const nlohmann::json& json, SceneObject& instance, LoadContext& context);

    ContentLoader& loader;
    Scene& scene;
    bool recordLocations;
    std::vector<std::unique_ptr<LoadContext>> contexts;
    std::vector<PendingFields> pendingFields;
    std::vector<std::string> templateStack;
};

}  // namespace Engine

#pragma once
// What a content read needs besides the JSON: the registry, where references point, and where
// problems go. Problems are recorded with the file and the JSON path of the value being read,
// and reading goes on, so one pass reports every problem of a file.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Engine {

class AssetStore;
class TypeRegistry;

// Thrown inside a read to report a problem at the current path; caught by the reader of the
// enclosing field so that the rest of the file is still read.
class ValueProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    // Resolves an object path of the file being read ("Canvas/MainPanel"; in a template, relative
    // to its root, "." being the root); nullptr when nothing stands there.
    using ObjectResolver = std::function<SceneObject*(std::string_view path)>;

    LoadContext(const TypeRegistry& registry, AssetStore& assets, std::string file)
        : registry(registry), assets(assets), file(std::move(file)) {}

    const TypeRegistry& Registry() const { return registry; }
    AssetStore& Assets() { return assets; }
    const std::string& File() const { return file; }
    void SetObjectResolver(ObjectResolver resolver) { objectResolver = std::move(resolver); }

    // Path handling: Enter / Leave bracket the reading of a member or element.
    void Enter(std::string_view key) { path.push_back(Escape(key)); }
    void Enter(size_t index) { path.push_back(std::to_string(index)); }
    void Leave() { path.pop_back(); }
    std::string JsonPath() const;
    // The current path, to come back to it later (fields are read after every object exists).
    const std::vector<std::string>& PathParts() const { return path; }
    void RestorePath(std::vector<std::string> parts) { path = std::move(parts); }

    void Problem(std::string message) { problems.push_back({file, JsonPath(), std::move(message)}); }
    void Problem(std::string_view memberOrIndexPath, std::string message);
    // A problem found elsewhere (a file this read depends on did not load), kept as it stands.
    void Problem(ContentProblem problem) { problems.push_back(std::move(problem)); }
    const std::vector<ContentProblem>& Problems() const { return problems; }
    bool HasProblems() const { return !problems.empty(); }
    // Runs `read`, turning a ValueProblem (or any other error) into a recorded problem here.
    void Guarded(const std::function<void()>& read);

    // Reference resolution; each throws ValueProblem when the target is missing or of a wrong type.
    Asset& ResolveAsset(const nlohmann::json& value);
    SceneObject& ResolveObject(const nlohmann::json& value);
    // The component named by {"object": path, "component": type?}; `accepts` tells whether a
    // component is of the field's type; "component" narrows it to one registered type.
    Component& ResolveComponent(const nlohmann::json& value, const std::function<bool(Component&)>& accepts,
                                std::string_view expected);
    // Assets named anywhere in this read, for loading them when the scene becomes live.
    const std::vector<Asset*>& ReferencedAssets() const { return referencedAssets; }

private:
    static std::string Escape(std::string_view key);

    const TypeRegistry& registry;
    AssetStore& assets;
    std::string file;
    ObjectResolver objectResolver;
    std::vector<std::string> path;
    std::vector<ContentProblem> problems;
    std::vector<Asset*> referencedAssets;
};

// RAII for LoadContext::Enter / Leave.
class JsonPathScope {
public:
    template <typename Key>
    JsonPathScope(LoadContext& context, const Key& key) : context(context) {
        context.Enter(key);
    }
    ~JsonPathScope() { context.Leave(); }
    JsonPathScope(const JsonPathScope&) = delete;
    JsonPathScope& operator=(const JsonPathScope&) = delete;

private:
    LoadContext& context;
};

}  // namespace Engine

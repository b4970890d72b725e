#pragma once
// Template objects that the game copies at run time (pools, spawners). A runtime service: the
// start-up hands it the content loader; tests may add templates built in code.
//
// A copy is built with every field set before any of its components starts; in a live scene its
// components then start at once (under an inactive parent they wait, as usual).

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Scene.h"

namespace Engine {

class ContentLoader;

// A reference to a template by its content path ("templates/Effects/Hit").
struct TemplateRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
};

class TemplateLibrary {
public:
    using Builder = std::function<SceneObject&(Scene& scene, SceneObject* parent)>;

    void SetLoader(ContentLoader* value) { loader = value; }
    // A template made in code, found before content templates of the same path.
    void Add(std::string path, Builder builder) { builders[std::move(path)] = std::move(builder); }
    bool Contains(std::string_view path) const;

    // A new copy under `parent` (a root of `scene` when nullptr). Throws std::invalid_argument for
    // an unset or unknown template.
    SceneObject& Instantiate(const TemplateRef& reference, Scene& scene, SceneObject* parent = nullptr);

private:
    ContentLoader* loader = nullptr;
    std::map<std::string, Builder, std::less<>> builders;
};

// {"template": "templates/…"} in content; the file must exist.
template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& field, const nlohmann::json& value, LoadContext& context);
};

}  // namespace Engine

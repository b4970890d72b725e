/*
 * Turns a template path into a new scene object, trying builders added in code first and JSON
 * files under the loader's root second. Decoding a reference stores only a path that Contains
 * accepts.
 */
#include "platform/content/TemplateLibrary.h"

#include <filesystem>

#include "platform/content/ContentLoader.h"

namespace Engine {

bool TemplateLibrary::Contains(std::string_view path) const {
    if (builders.find(path) != builders.end()) return true;
    // The path's form is checked before it is joined to the root; "templates/Effects/Hit" is then
    // looked up as templates/Effects/Hit.json.
    return loader && !TemplatePathProblem(path) &&
           !ContentFileProblem(loader->Root() / (std::string(path) + ".json"));
}

SceneObject& TemplateLibrary::Instantiate(const TemplateRef& reference, Scene& scene, SceneObject* parent) {
    if (!reference.IsSet()) throw std::invalid_argument("No template is set");
    if (const auto it = builders.find(reference.path); it != builders.end()) return it->second(scene, parent);
    // With no builder found above, passing Contains means a loader is set, so the call below has
    // one.
    if (!Contains(reference.path)) throw std::invalid_argument("No template '" + reference.path + "'");
    return loader->Instantiate(reference.path, scene, parent);
}

void FieldCodec<TemplateRef>::Read(TemplateRef& field, const nlohmann::json& value, LoadContext& context) {
    if (value.is_null()) {
        field = {};
        return;
    }
    if (!value.is_string()) ThrowExpected("a template path", value);
    const std::string path = value.get<std::string>();
    TemplateLibrary& library = Runtime::Current().Service<TemplateLibrary>();
    if (!library.Contains(path)) {
        if (auto problem = TemplatePathProblem(path)) throw ValueProblem(*problem);
        throw ValueProblem("no template '" + path + "': " + path + ".json is missing or not a regular file");
    }
    field.path = path;
    (void)context;
}

}  // namespace Engine

/*
 * Keeps track of where a content read stands, collects its problems and turns references into live
 * objects. Readers push path parts as they descend; the resolvers throw ValueProblem, and Guarded
 * records it with the file and the current path. ResolveComponent builds on ResolveObject, so a
 * missing object is reported before any component is looked for.
 */
#include "platform/content/LoadContext.h"

#include "platform/content/FieldCodec.h"
#include "platform/content/JsonText.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AssetStore.h"

namespace Engine {

std::string LoadContext::Escape(std::string_view key) { return EscapeJsonPointerToken(key); }

std::string LoadContext::JsonPath() const {
    std::string text;
    // Parts were escaped on Enter, so they are joined as they are: key "a/b" and then index 2 give
    // "/a~1b/2". At the root the result is empty.
    for (const std::string& part : path) text += "/" + part;
    return text;
}

void LoadContext::Problem(std::string_view member, std::string message) {
    problems.push_back({file, JsonPath() + "/" + Escape(member), std::move(message)});
}

// Path scopes opened inside `read` are unwound before the catch runs, so the problem carries the
// path that held when Guarded was called.
void LoadContext::Guarded(const std::function<void()>& read) {
    try {
        read();
    } catch (const ValueProblem& problem) {
        Problem(problem.what());
    } catch (const std::exception& error) {
        Problem(error.what());
    }
}

Asset& LoadContext::ResolveAsset(const nlohmann::json& value) {
    if (!value.is_string()) throw ValueProblem("expected an asset path, found " + JsonTypeName(value));
    const std::string path = value.get<std::string>();
    if (!assets.Contains(path)) throw ValueProblem("no asset at '" + path + "'");
    Asset& asset = assets.Get(path);
    // Nothing filters duplicates: an asset named twice is listed twice.
    referencedAssets.push_back(&asset);
    return asset;
}

SceneObject& LoadContext::ResolveObject(const nlohmann::json& value) {
    if (!value.is_object() || !value.contains("object") || !value["object"].is_string()) {
        throw ValueProblem("expected {\"object\": \"path\"}, found " + JsonTypeName(value));
    }
    const std::string path = value["object"].get<std::string>();
    // Until a resolver is set, every object path is reported as missing.
    SceneObject* object = objectResolver ? objectResolver(path) : nullptr;
    if (!object) throw ValueProblem("no object at '" + path + "' in this file");
    return *object;
}

Component& LoadContext::ResolveComponent(const nlohmann::json& value,
                                         const std::function<bool(Component&)>& accepts,
                                         std::string_view expected) {
    SceneObject& object = ResolveObject(value);
    const TypeInfo* narrowed = nullptr;
    if (value.contains("component")) {
        if (!value["component"].is_string()) throw ValueProblem("\"component\" must name a type");
        narrowed = registry.Find(value["component"].get<std::string>());
        if (!narrowed)
            throw ValueProblem("unknown component type '" + value["component"].get<std::string>() + "'");
    }
    // A component must pass both the named type, if given, and the field's own test; the first
    // that does wins.
    for (const auto& component : object.Components()) {
        if (narrowed && !narrowed->cast(*component)) continue;
        if (accepts(*component)) return *component;
    }
    throw ValueProblem("'" + value["object"].get<std::string>() + "' has no " +
                       (narrowed ? narrowed->name : std::string(expected)) + " component");
}

}  // namespace Engine

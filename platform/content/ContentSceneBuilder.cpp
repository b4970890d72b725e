/*
 * Turns JSON object descriptions into scene objects in two passes. BuildObject walks the tree,
 * creates objects and components and applies names, placement and flags at once, but only queues
 * the component fields; Finish then reads the queue and returns the problems of all contexts.
 * Callers therefore build everything first, call Finish once, and ask for ReferencedAssets after
 * it. Each scene file or template instance gets its own LoadContext, which holds its problems and
 * decides how its object paths resolve. The queue points into the JSON and the contexts, so both
 * must stay alive and in place until Finish is done.
 */
#include "platform/content/ContentSceneBuilder.h"

#include <algorithm>
#include <iterator>

#include "platform/content/ContentLoader.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/JsonText.h"
#include "platform/core/Runtime.h"
#include "platform/core/WorldLimits.h"

namespace Engine {

namespace {

// Any key not listed here is reported as unknown, so a new member of an object has to be added
// here as well as read below.
const char* const ObjectMembers[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                     "scale", "components", "children", "template", "overrides"};

bool IsObjectMember(const std::string& key) {
    return std::find(std::begin(ObjectMembers), std::end(ObjectMembers), key) != std::end(ObjectMembers);
}

// The descendant of `from` (or a root of `scene`) at a '/'-separated path, refusing paths that
// are ambiguous because two siblings share a name.
SceneObject* FindUnique(const std::vector<SceneObject*>& level, std::string_view path) {
    // For "Canvas/MainPanel" the head is "Canvas" and the call below goes on with "MainPanel"
    // among its children. Without a slash, find gives npos, substr takes the whole path as the
    // head, and the match itself is the answer.
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    SceneObject* match = nullptr;
    for (SceneObject* candidate : level) {
        if (candidate->Name() != head) continue;
        // The loop goes on after a first match only to find a second one. Two siblings with the
        // same name are refused even if just one of them has the rest of the path below it.
        if (match)
            throw ValueProblem("the path '" + std::string(path) + "' is ambiguous: two objects are named '" +
                               std::string(head) + "'");
        match = candidate;
    }
    if (!match || slash == std::string_view::npos) return match;
    return FindUnique(match->Children(), path.substr(slash + 1));
}

}  // namespace

ContentSceneBuilder::ContentSceneBuilder(ContentLoader& loader, Scene& scene, bool recordLocations)
    : loader(loader), scene(scene), recordLocations(recordLocations) {}

LoadContext& ContentSceneBuilder::NewContext(const std::string& file,
                                             std::function<SceneObject*(std::string_view)> resolver) {
    // Contexts are held by pointer because callers and the queued fields keep references to them
    // while nested templates add more; contexts stored in the vector by value would move when it
    // grows.
    contexts.push_back(std::make_unique<LoadContext>(loader.registry, Runtime::Current().Assets(), file));
    contexts.back()->SetObjectResolver(std::move(resolver));
    return *contexts.back();
}

LoadContext& ContentSceneBuilder::SceneContext(const std::string& file) {
    // The roots are looked up when a path is resolved, not when the context is made, so objects
    // built later are found too.
    return NewContext(file, [this](std::string_view path) { return FindUnique(scene.RootObjects(), path); });
}

// Gives nullptr when the description is no object or its template cannot be built; the problem is
// then already in a context. A child that fails is left out and its siblings are still built.
SceneObject* ContentSceneBuilder::BuildObject(const nlohmann::json& json, SceneObject* parent,
                                              LoadContext& context) {
    if (!json.is_object()) {
        context.Problem("expected an object description, found " + JsonTypeName(json));
        return nullptr;
    }
    for (const auto& [key, value] : json.items()) {
        if (!IsObjectMember(key)) context.Problem(key, "unknown member '" + key + "' of an object");
    }
    SceneObject* object = nullptr;
    if (json.contains("template")) {
        object = BuildTemplateInstance(json, parent, context);
        if (!object) return nullptr;
    } else {
        if (json.contains("overrides"))
            context.Problem("overrides", "only a template instance has overrides");
        // The name stays empty until ApplyPlacement sets it, which is also how a missing name is
        // noticed there.
        object = &scene.CreateObject("", parent);
        ApplyComponents(json, *object, context);
    }
    // Runs after the template is built, so the members written on the instance win: a template
    // root named "Enemy" placed with "name": "Boss" ends up as "Boss", and members left out keep
    // the template's values.
    ApplyPlacement(json, *object, context);
    if (json.contains("children")) {
        JsonPathScope scope(context, "children");
        const nlohmann::json& children = json["children"];
        if (!children.is_array()) {
            context.Problem("expected an array of objects");
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                JsonPathScope child(context, i);
                BuildObject(children[i], object, context);
            }
        }
    }
    return object;
}

std::vector<ContentProblem> ContentSceneBuilder::Finish() {
    for (PendingFields& pending : pendingFields) {
        // The scopes that led to these fields closed long ago, so the saved path is put back to
        // make a bad value point at where it was written. The queue is read in order, and an
        // instance's overrides were queued after its template's own fields, so the override is the
        // later write.
        pending.context->RestorePath(pending.path);
        pending.context->Guarded(
            [&] { ReadFields(pending.self, *pending.type, *pending.fields, *pending.context); });
    }
    std::vector<ContentProblem> problems;
    for (const auto& context : contexts) {
        problems.insert(problems.end(), context->Problems().begin(), context->Problems().end());
    }
    return problems;
}

// The lists of the contexts are simply joined, so an asset named by two files, or by two instances
// of one template, appears more than once.
std::vector<Asset*> ContentSceneBuilder::ReferencedAssets() const {
    std::vector<Asset*> assets;
    for (const auto& context : contexts) {
        assets.insert(assets.end(), context->ReferencedAssets().begin(), context->ReferencedAssets().end());
    }
    return assets;
}

void ContentSceneBuilder::Remember(const Object& object, const LoadContext& context) {
    // A later call for the same object replaces the earlier one. The root of a template instance
    // is remembered first in the template's file and then in the file that places it, and the
    // second stays; its components keep the template's location.
    if (recordLocations) loader.locations[object.Id()] = {context.File(), context.JsonPath()};
}

void ContentSceneBuilder::ApplyPlacement(const nlohmann::json& json, SceneObject& object,
                                         LoadContext& context) {
    Remember(object, context);
    // An absent member changes nothing, which keeps the template's value on an instance. Each
    // member is guarded on its own, so a bad tag does not stop the position from being applied or
    // checked.
    auto member = [&](const char* key, auto&& apply) {
        if (!json.contains(key)) return;
        JsonPathScope scope(context, key);
        context.Guarded([&] { apply(json[key]); });
    };
    member("name", [&](const nlohmann::json& v) {
        std::string name;
        FieldCodec<std::string>::Read(name, v, context);
        object.SetName(std::move(name));
    });
    // An instance already has its template's name here and may leave the member out. A name that
    // was written but could not be read has been reported above and is not reported again.
    if (object.Name().empty() && !json.contains("name")) context.Problem("an object needs a \"name\"");
    member("tag", [&](const nlohmann::json& v) {
        std::string tag;
        FieldCodec<std::string>::Read(tag, v, context);
        // The tag can be checked only once the loader has its project settings; until then any tag
        // is taken.
        if (loader.settings && !loader.settings->HasTag(tag))
            throw ValueProblem("'" + tag + "' is not a tag of the project");
        object.SetTag(std::move(tag));
    });
    member("layer", [&](const nlohmann::json& v) {
        int layer = 0;
        FieldCodec<int>::Read(layer, v, context);
        object.SetLayer(layer);
    });
    member("active", [&](const nlohmann::json& v) {
        bool active = true;
        FieldCodec<bool>::Read(active, v, context);
        object.SetActive(active);
    });
    member("position", [&](const nlohmann::json& v) {
        glm::vec3 p{0.0f};
        FieldCodec<glm::vec3>::Read(p, v, context);
        // Checked before the transform is touched, so a position out of range leaves the old one
        // in place.
        WorldLimits::CheckWithin(p, -WorldLimits::MaxCoordinate, WorldLimits::MaxCoordinate, "position");
        object.GetTransform().SetLocalPosition(p);
    });
    member("rotation", [&](const nlohmann::json& v) {
        // glm::quat takes w first, so this is the identity: no rotation.
        glm::quat q{1, 0, 0, 0};
        FieldCodec<glm::quat>::Read(q, v, context);
        object.GetTransform().SetLocalRotation(q);
    });
    member("scale", [&](const nlohmann::json& v) {
        glm::vec3 s{1.0f};
        FieldCodec<glm::vec3>::Read(s, v, context);
        WorldLimits::CheckWithin(s, -WorldLimits::MaxScale, WorldLimits::MaxScale, "scale");
        object.GetTransform().SetLocalScale(s);
    });
}

void ContentSceneBuilder::ApplyComponents(const nlohmann::json& json, SceneObject& object,
                                          LoadContext& context) {
    if (!json.contains("components")) return;
    JsonPathScope scope(context, "components");
    const nlohmann::json& components = json["components"];
    if (!components.is_array()) {
        context.Problem("expected an array of components");
        return;
    }
    for (size_t i = 0; i < components.size(); ++i) {
        JsonPathScope entry(context, i);
        // Guarded per entry, so one broken component is reported and the ones after it are still
        // added.
        context.Guarded([&] { AddComponent(components[i], object, context); });
    }
}

void ContentSceneBuilder::AddComponent(const nlohmann::json& json, SceneObject& object,
                                       LoadContext& context) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
        throw ValueProblem("a component needs a \"type\"");
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "type" && key != "enabled" && key != "fields") {
            context.Problem(key, "unknown member '" + key + "' of a component");
        }
    }
    const std::string typeName = json["type"].get<std::string>();
    const TypeInfo* type = loader.registry.Find(typeName);
    // The registry holds asset types as well, so a known name is not enough: an asset's type is
    // refused here with the same message as an unknown one.
    if (!type || type->kind != TypeKind::Component)
        throw ValueProblem("unknown component type '" + typeName + "'");
    if (!type->addComponent) throw ValueProblem(typeName + " is abstract");
    Component& component = type->addComponent(object);
    Remember(component, context);
    if (json.contains("enabled")) {
        JsonPathScope scope(context, "enabled");
        context.Guarded([&] {
            bool enabled = true;
            FieldCodec<bool>::Read(enabled, json["enabled"], context);
            component.SetEnabled(enabled);
        });
    }
    if (json.contains("fields")) {
        JsonPathScope scope(context, "fields");
        // The path is copied while the "fields" scope is open, for Finish to restore. The
        // component pointer goes through the type's own cast because it is stored untyped and
        // later read by that same type's fields.
        pendingFields.push_back(
            {&context, context.PathParts(), type->cast(component), type, &json["fields"]});
    }
}

SceneObject* ContentSceneBuilder::BuildTemplateInstance(const nlohmann::json& json, SceneObject* parent,
                                                        LoadContext& sceneContext) {
    std::string templatePath;
    {
        // This scope must close before the template is built: BuildObjectFromTemplate opens
        // "template" on the same context for its own problems, and the path would otherwise hold
        // it twice.
        JsonPathScope scope(sceneContext, "template");
        try {
            FieldCodec<std::string>::Read(templatePath, json["template"], sceneContext);
        } catch (const ValueProblem& problem) {
            sceneContext.Problem(problem.what());
            return nullptr;
        }
    }
    SceneObject* instance = BuildObjectFromTemplate(templatePath, parent, sceneContext);
    if (!instance || !json.contains("overrides")) return instance;
    JsonPathScope scope(sceneContext, "overrides");
    const nlohmann::json& overrides = json["overrides"];
    if (!overrides.is_array()) {
        sceneContext.Problem("expected an array of overrides");
        return instance;
    }
    // The instance's own "children" are added only after this returns, so an override path can
    // reach just the objects that came from the template.
    for (size_t i = 0; i < overrides.size(); ++i) {
        JsonPathScope entry(sceneContext, i);
        sceneContext.Guarded([&] { Override(overrides[i], *instance, sceneContext); });
    }
    return instance;
}

SceneObject* ContentSceneBuilder::BuildObjectFromTemplate(const std::string& templatePath,
                                                          SceneObject* parent, LoadContext& referrer) {
    const std::string file = templatePath + ".json";
    // The path rules come before the first look at the disk, so a name such as "../x" never
    // reaches the file system.
    if (auto problem = TemplatePathProblem(templatePath)) {
        JsonPathScope scope(referrer, "template");
        referrer.Problem(std::move(*problem));
        return nullptr;
    }
    if (const auto problem = ContentFileProblem(loader.root / file)) {
        JsonPathScope scope(referrer, "template");
        referrer.Problem("no template '" + templatePath + "': " + file + " " + *problem);
        return nullptr;
    }
    // The stack holds only the templates being built right now. If A places B and B places A, the
    // stack is [A, B] when A comes up again and it is refused; placing A twice side by side is
    // fine, since the first has been popped by then.
    if (std::find(templateStack.begin(), templateStack.end(), templatePath) != templateStack.end()) {
        referrer.Problem("the template '" + templatePath + "' contains itself");
        return nullptr;
    }
    // With 16 templates open, a seventeenth is refused.
    if (templateStack.size() >= ContentLoader::MaxTemplateNesting) {
        referrer.Problem("templates nest deeper than " + std::to_string(ContentLoader::MaxTemplateNesting) +
                         " here");
        return nullptr;
    }
    const nlohmann::json* document = nullptr;
    try {
        document = &loader.Document(file);
    } catch (const ContentError& error) {
        // The template's own problems stand as they are; a referrer in another file is told
        // only that the instance could not be made.
        for (const ContentProblem& problem : error.Problems()) referrer.Problem(problem);
        if (referrer.File() != file) {
            JsonPathScope scope(referrer, "template");
            referrer.Problem("the template '" + templatePath + "' does not load");
        }
        return nullptr;
    }
    // The resolver is made before the root exists, so it shares a holder that is filled once the
    // tree is built; the fields that need it are read only in Finish, after this function has
    // returned. Each instance has its own holder, so two copies of one template resolve "." to
    // their own roots.
    auto rootHolder = std::make_shared<SceneObject*>(nullptr);
    LoadContext& context = NewContext(file, [rootHolder](std::string_view path) -> SceneObject* {
        SceneObject* root = *rootHolder;
        if (!root) return nullptr;
        if (path == ".") return root;
        return FindUnique(root->Children(), path);
    });
    if (!document->is_object() || !document->contains("object")) {
        context.Problem("a template holds one \"object\"");
        return nullptr;
    }
    for (const auto& [key, value] : document->items()) {
        if (key != "object") context.Problem(key, "unknown member '" + key + "' of a template");
    }
    templateStack.push_back(templatePath);
    JsonPathScope scope(context, "object");
    SceneObject* root = BuildObject((*document)["object"], parent, context);
    templateStack.pop_back();
    *rootHolder = root;
    return root;
}

// Throws on the first problem that makes the override useless, and the caller reports it at this
// entry. An unknown member is only noted and the rest still applies.
void ContentSceneBuilder::Override(const nlohmann::json& json, SceneObject& instance, LoadContext& context) {
    if (!json.is_object()) ThrowExpected("an override {\"path\", \"type\", \"fields\"}", json);
    for (const auto& [key, value] : json.items()) {
        if (key != "path" && key != "type" && key != "fields")
            context.Problem(key, "unknown member '" + key + "'");
    }
    std::string path = ".";
    if (json.contains("path")) FieldCodec<std::string>::Read(path, json["path"], context);
    SceneObject* target = path == "." ? &instance : FindUnique(instance.Children(), path);
    if (!target) throw ValueProblem("the template has no object at '" + path + "'");
    if (!json.contains("type") || !json["type"].is_string())
        throw ValueProblem("an override needs a \"type\"");
    const TypeInfo* type = loader.registry.Find(json["type"].get<std::string>());
    if (!type) throw ValueProblem("unknown component type '" + json["type"].get<std::string>() + "'");
    Component* component = nullptr;
    // The first component the type's cast accepts is taken, so with two of the same type on one
    // object the second cannot be reached.
    for (const auto& c : target->Components()) {
        if (type->cast(*c)) {
            component = c.get();
            break;
        }
    }
    if (!component) throw ValueProblem("'" + target->Name() + "' has no " + type->name);
    if (!json.contains("fields")) return;
    JsonPathScope scope(context, "fields");
    // Queued with the context of the file that places the instance, not the template's: in a
    // scene, an object reference written here is a path from the scene's roots, and a bad value is
    // reported in the scene file.
    pendingFields.push_back({&context, context.PathParts(), type->cast(*component), type, &json["fields"]});
}

}  // namespace Engine

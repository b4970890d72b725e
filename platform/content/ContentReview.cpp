/*
 * Builds scenes and templates without starting them, so that content rules can look at them, and
 * gathers the problems those rules report. A build happens on first request and is kept under its
 * name, so later rules see the same objects; a failed one is kept as null and not tried again. The
 * loader remembers where the objects came from, which gives a problem its file and path.
 */
#include "platform/content/ContentReview.h"

#include <set>

namespace Engine {

// The members are destroyed only after this body, so the scenes still exist here and the loader
// can tell from them whose locations to drop. Null entries are failed builds.
ContentReview::~ContentReview() {
    for (const auto* built : {&scenes, &templates}) {
        for (const auto& [name, scene] : *built) {
            if (scene) loader.ForgetLocationsOf(*scene);
        }
    }
}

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

SceneObject* ContentReview::BuiltTemplate(const std::string& path) {
    auto it = templates.find(path);
    if (it == templates.end()) {
        auto scene = std::make_unique<Scene>("(template " + path + ")", -1);
        try {
            loader.BuildTemplate(path, *scene);
        } catch (const ContentError&) {
            scene.reset();  // its problems are reported by the file check
        }
        it = templates.emplace(path, std::move(scene)).first;
    }
    return it->second && !it->second->RootObjects().empty() ? it->second->RootObjects().front() : nullptr;
}

void ContentReview::ForEachBuiltRoot(const std::function<void(const SceneObject&)>& visit) {
    for (const std::string& name : Settings().BuildScenes) {
        if (Scene* scene = BuiltScene(name)) {
            for (SceneObject* root : scene->RootObjects()) visit(*root);
        }
    }
    for (const std::string& path : loader.TemplatePaths()) {
        if (SceneObject* root = BuiltTemplate(path)) visit(*root);
    }
}

bool ContentReview::WouldRun(const Component& component) {
    if (!component.Enabled()) return false;
    // The walk starts at the component's own object, and one inactive ancestor is enough: an
    // active child below a switched-off root gives false.
    for (const SceneObject* object = &component.Owner(); object; object = object->Parent()) {
        if (!object->ActiveSelf()) return false;
    }
    return true;
}

void ContentReview::Problem(const Object& where, const std::string& member, std::string message) {
    const ContentLocation location = loader.LocationOf(where);
    problems.push_back({location.file.empty() ? std::string("(unknown file)") : location.file,
                        location.jsonPath + member, std::move(message)});
}

namespace {
// Each unset field is told once, however many placements of one template leave it unset.
void RequireSetReferences(ContentReview& review, Object& object, std::set<std::string>& told) {
    const TypeInfo* info = review.Registry().TypeOf(object);
    if (!info || !info->cast) return;
    const void* self = info->cast(object);
    for (const FieldInfo& field : info->fields) {
        if (!field.required || !field.isAbsentReference(self)) continue;
        const ContentLocation where = review.Location(object);
        // The key is where the component was written, not which copy it is: five placements of one
        // template share the template's file and path, so its unset field is told once. The insert
        // comes after the absence test, so a placement that sets the field does not silence a
        // later one that leaves it unset.
        if (!told.insert(where.file + where.jsonPath + "/" + field.name).second) continue;
        review.Problem(object, "/fields/" + field.name,
                       "'" + field.name + "' must be set: the " + info->name + " cannot work without it");
    }
}
}  // namespace

ContentRule RequiredReferencesRule() {
    return [](ContentReview& review) {
        std::set<std::string> told;
        for (Asset* asset : review.Assets().AllOfType<Asset>()) RequireSetReferences(review, *asset, told);
        for (const std::string& name : review.Settings().BuildScenes) {
            const Scene* scene = review.BuiltScene(name);
            if (!scene) continue;
            for (const SceneObject* object : scene->AllObjects()) {
                for (const auto& component : object->Components())
                    RequireSetReferences(review, *component, told);
            }
        }
    };
}

}  // namespace Engine

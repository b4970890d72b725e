#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/FieldCodec.h"
#include "platform/content/JsonText.h"
#include "platform/content/LoadContext.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

const char* const ObjectMembers[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                     "components", "children", "template", "overrides"};

bool IsObjectMember(const std::string& key) {
    return std::find(std::begin(ObjectMembers), std::end(ObjectMembers), key) != std::end(ObjectMembers);
}

// The descendant of `from` (or a root of `scene`) at a '/'-separated path, refusing paths that
// are ambiguous because two siblings share a name.
SceneObject* FindUnique(const std::vector<SceneObject*>& level, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    SceneObject* match = nullptr;
    for (SceneObject* candidate : level) {
        if (candidate->Name() != head) continue;
        if (match) throw ValueProblem("the path '" + std::string(path) + "' is ambiguous: two objects are named '" +
                                      std::string(head) + "'");
        match = candidate;
    }
    if (!match || slash == std::string_view::npos) return match;
    return FindUnique(match->Children(), path.substr(slash + 1));
}

// The layer a "layers" key names; only the plain spelling counts, so that "8x" or " 9" cannot
// quietly name another layer.
int LayerIndex(const std::string& key) {
    const bool plain = !key.empty() && key.size() <= 2 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       (key.size() == 1 || key[0] != '0');
    const int index = plain ? std::stoi(key) : -1;
    if (index < 0 || index > 31) throw ValueProblem("a layer is a whole number from 0 to 31 written plainly (\"8\"), not '" + key + "'");
    return index;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> ContentFileProblem(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return "does not exist";
    if (error) return "cannot be opened: " + error.message();
    if (status.type() != fs::file_type::regular) return "is not a regular file";
    return std::nullopt;
}

std::optional<std::string> TemplatePathProblem(std::string_view path) {
    constexpr std::string_view folder = "templates/";
    bool plain = path.starts_with(folder) && path.size() > folder.size();
    for (size_t start = folder.size(); plain && start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        plain = IsPlainFileName(path.substr(start, end - start));
        start = end + 1;
    }
    if (plain) return std::nullopt;
    return "'" + std::string(path) + "' is not a template path: templates are named \"templates/…\" below the content folder";
}

// Field values wait until every object of the file exists, so references can point anywhere.
struct ContentLoader::PendingFields {
    LoadContext* context;
    std::vector<std::string> path;
    void* self;
    const TypeInfo* type;
    const nlohmann::json* fields;
};

// One scene or template instantiation: objects first, then fields, all problems collected.
class ContentLoader::SceneBuild {
public:
    SceneBuild(ContentLoader& loader, Scene& scene, bool recordLocations)
        : loader(loader), scene(scene), recordLocations(recordLocations) {}

    LoadContext& NewContext(const std::string& file, std::function<SceneObject*(std::string_view)> resolver) {
        contexts.push_back(std::make_unique<LoadContext>(loader.registry, Runtime::Current().Assets(), file));
        contexts.back()->SetObjectResolver(std::move(resolver));
        return *contexts.back();
    }

    LoadContext& SceneContext(const std::string& file) {
        return NewContext(file, [this](std::string_view path) { return FindUnique(scene.RootObjects(), path); });
    }

    // Creates the object described by `json` (and its subtree) under `parent`.
    SceneObject* BuildObject(const nlohmann::json& json, SceneObject* parent, LoadContext& context) {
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
            if (json.contains("overrides")) context.Problem("overrides", "only a template instance has overrides");
            object = &scene.CreateObject("", parent);
            ApplyComponents(json, *object, context);
        }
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

    // Reads every pending field; returns all problems of every file this build touched.
    std::vector<ContentProblem> Finish() {
        for (PendingFields& pending : pendingFields) {
            pending.context->RestorePath(pending.path);
            pending.context->Guarded([&] { ReadFields(pending.self, *pending.type, *pending.fields, *pending.context); });
        }
        std::vector<ContentProblem> problems;
        for (const auto& context : contexts) {
            problems.insert(problems.end(), context->Problems().begin(), context->Problems().end());
        }
        return problems;
    }

    std::vector<Asset*> ReferencedAssets() const {
        std::vector<Asset*> assets;
        for (const auto& context : contexts) {
            assets.insert(assets.end(), context->ReferencedAssets().begin(), context->ReferencedAssets().end());
        }
        return assets;
    }

private:
    void Remember(const Object& object, const LoadContext& context) {
        if (recordLocations) loader.locations[object.Id()] = {context.File(), context.JsonPath()};
    }

    void ApplyPlacement(const nlohmann::json& json, SceneObject& object, LoadContext& context) {
        Remember(object, context);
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
        if (object.Name().empty() && !json.contains("name")) context.Problem("an object needs a \"name\"");
        member("tag", [&](const nlohmann::json& v) {
            std::string tag;
            FieldCodec<std::string>::Read(tag, v, context);
            if (loader.settings && !loader.settings->HasTag(tag)) throw ValueProblem("'" + tag + "' is not a tag of the project");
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
            object.GetTransform().SetLocalPosition(p);
        });
        member("rotation", [&](const nlohmann::json& v) {
            glm::quat q{1, 0, 0, 0};
            FieldCodec<glm::quat>::Read(q, v, context);
            object.GetTransform().SetLocalRotation(q);
        });
        member("scale", [&](const nlohmann::json& v) {
            glm::vec3 s{1.0f};
            FieldCodec<glm::vec3>::Read(s, v, context);
            object.GetTransform().SetLocalScale(s);
        });
    }

    void ApplyComponents(const nlohmann::json& json, SceneObject& object, LoadContext& context) {
        if (!json.contains("components")) return;
        JsonPathScope scope(context, "components");
        const nlohmann::json& components = json["components"];
        if (!components.is_array()) {
            context.Problem("expected an array of components");
            return;
        }
        for (size_t i = 0; i < components.size(); ++i) {
            JsonPathScope entry(context, i);
            context.Guarded([&] { AddComponent(components[i], object, context); });
        }
    }

    void AddComponent(const nlohmann::json& json, SceneObject& object, LoadContext& context) {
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
        if (!type || type->kind != TypeKind::Component) throw ValueProblem("unknown component type '" + typeName + "'");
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
            pendingFields.push_back({&context, context.PathParts(), type->cast(component), type, &json["fields"]});
        }
    }

    SceneObject* BuildTemplateInstance(const nlohmann::json& json, SceneObject* parent, LoadContext& sceneContext) {
        std::string templatePath;
        {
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
        for (size_t i = 0; i < overrides.size(); ++i) {
            JsonPathScope entry(sceneContext, i);
            sceneContext.Guarded([&] { Override(overrides[i], *instance, sceneContext); });
        }
        return instance;
    }

public:
    // Builds a template's object tree; references inside resolve relative to its root.
    SceneObject* BuildObjectFromTemplate(const std::string& templatePath, SceneObject* parent, LoadContext& referrer) {
        const std::string file = templatePath + ".json";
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
        if (std::find(templateStack.begin(), templateStack.end(), templatePath) != templateStack.end()) {
            referrer.Problem("the template '" + templatePath + "' contains itself");
            return nullptr;
        }
        if (templateStack.size() >= MaxTemplateNesting) {
            referrer.Problem("templates nest deeper than " + std::to_string(MaxTemplateNesting) + " here");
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

private:
    void Override(const nlohmann::json& json, SceneObject& instance, LoadContext& context) {
        if (!json.is_object()) ThrowExpected("an override {\"path\", \"type\", \"fields\"}", json);
        for (const auto& [key, value] : json.items()) {
            if (key != "path" && key != "type" && key != "fields") context.Problem(key, "unknown member '" + key + "'");
        }
        std::string path = ".";
        if (json.contains("path")) FieldCodec<std::string>::Read(path, json["path"], context);
        SceneObject* target = path == "." ? &instance : FindUnique(instance.Children(), path);
        if (!target) throw ValueProblem("the template has no object at '" + path + "'");
        if (!json.contains("type") || !json["type"].is_string()) throw ValueProblem("an override needs a \"type\"");
        const TypeInfo* type = loader.registry.Find(json["type"].get<std::string>());
        if (!type) throw ValueProblem("unknown component type '" + json["type"].get<std::string>() + "'");
        Component* component = nullptr;
        for (const auto& c : target->Components()) {
            if (type->cast(*c)) {
                component = c.get();
                break;
            }
        }
        if (!component) throw ValueProblem("'" + target->Name() + "' has no " + type->name);
        if (!json.contains("fields")) return;
        JsonPathScope scope(context, "fields");
        pendingFields.push_back({&context, context.PathParts(), type->cast(*component), type, &json["fields"]});
    }

    ContentLoader& loader;
    Scene& scene;
    bool recordLocations;
    std::vector<std::unique_ptr<LoadContext>> contexts;
    std::vector<PendingFields> pendingFields;
    std::vector<std::string> templateStack;
};

// --- loader ------------------------------------------------------------------------------------

ContentLoader::ContentLoader(const TypeRegistry& registry, fs::path root) : registry(registry), root(std::move(root)) {}

const nlohmann::json& ContentLoader::Document(const std::string& relativeFile) {
    if (auto it = documents.find(relativeFile); it != documents.end()) return it->second;
    if (const auto problem = ContentFileProblem(root / relativeFile)) throw ContentError({{relativeFile, "", *problem}});
    std::ifstream in(root / relativeFile);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw ContentError({{relativeFile, "", "cannot be read"}});
    nlohmann::json document;
    try {
        document = ParseJsonText(text.str(), MaxNesting);
    } catch (const JsonTextError& error) {
        throw ContentError({{relativeFile, error.Pointer(),
                             error.Pointer().empty() ? std::string("is not valid JSON: ") + error.what() : error.what()}});
    }
    return documents.emplace(relativeFile, std::move(document)).first->second;
}

void ContentLoader::LoadSettings(const nlohmann::json& project, ProjectSettings& target,
                                 std::vector<ContentProblem>& problems) {
    LoadContext context(registry, Runtime::Current().Assets(), "project.json");
    if (!project.is_object()) {
        context.Problem("expected an object");
    } else {
        for (const auto& [key, value] : project.items()) {
            JsonPathScope scope(context, key);
            context.Guarded([&, key = key, &value = value] {
                if (key == "buildScenes") {
                    FieldCodec<std::vector<std::string>>::Read(target.BuildScenes, value, context);
                } else if (key == "tags") {
                    std::vector<std::string> tags;
                    FieldCodec<std::vector<std::string>>::Read(tags, value, context);
                    for (std::string& tag : tags) {
                        if (!target.HasTag(tag)) target.Tags.push_back(std::move(tag));
                    }
                } else if (key == "layers") {
                    if (!value.is_object()) ThrowExpected("an object of layer names", value);
                    for (const auto& [number, name] : value.items()) {
                        JsonPathScope layer(context, number);
                        context.Guarded([&] {
                            const int index = LayerIndex(number);
                            FieldCodec<std::string>::Read(target.LayerNames[static_cast<size_t>(index)], name, context);
                        });
                    }
                } else if (key == "collisionMatrix") {
                    if (!value.is_object() || !value.contains("ignore")) ThrowExpected("{\"ignore\": [[a, b], …]}", value);
                    std::vector<std::vector<int>> pairs;
                    JsonPathScope ignore(context, "ignore");
                    FieldCodec<std::vector<std::vector<int>>>::Read(pairs, value["ignore"], context);
                    for (const auto& pair : pairs) {
                        if (pair.size() != 2 || pair[0] < 0 || pair[0] > 31 || pair[1] < 0 || pair[1] > 31) {
                            throw ValueProblem("each ignored pair is two layers from 0 to 31");
                        }
                        target.Layers.SetCollides(pair[0], pair[1], false);
                    }
                } else if (key == "analyticsEndpoint") {
                    FieldCodec<std::string>::Read(target.AnalyticsEndpoint, value, context);
                    const std::string& url = target.AnalyticsEndpoint;
                    if (!url.empty() && !url.starts_with("http://") && !url.starts_with("https://")) {
                        throw ValueProblem("expected an http:// or https:// address");
                    }
                } else {
                    throw ValueProblem("unknown project setting '" + key + "'");
                }
            });
        }
    }
    if (target.BuildScenes.empty()) context.Problem("the build needs at least one scene in \"buildScenes\"");
    JsonPathScope list(context, "buildScenes");
    for (size_t i = 0; i < target.BuildScenes.size(); ++i) {
        const std::string& scene = target.BuildScenes[i];
        JsonPathScope entry(context, i);
        if (!IsPlainFileName(scene)) {
            context.Problem("'" + scene + "' is not a scene name: a scene is a file of the scenes folder, named without \".json\"");
        } else if (const auto problem = ContentFileProblem(root / "scenes" / (scene + ".json"))) {
            context.Problem("the scene '" + scene + "' needs the file scenes/" + scene + ".json, which " + *problem);
        }
    }
    problems.insert(problems.end(), context.Problems().begin(), context.Problems().end());
}

void ContentLoader::LoadAssets(Runtime& runtime, std::vector<ContentProblem>& unreadable,
                               std::vector<ContentProblem>& problems) {
    struct Loaded {
        std::string file;
        Asset* asset;
        const TypeInfo* type;
    };
    std::vector<Loaded> loaded;
    std::vector<std::string> files;
    for (const char* folder : {"assets", "resources"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    // Every asset exists before any field is read, so assets may name each other freely.
    for (const std::string& file : files) {
        const nlohmann::json* read = nullptr;
        try {
            read = &Document(file);
        } catch (const ContentError& error) {
            unreadable.insert(unreadable.end(), error.Problems().begin(), error.Problems().end());
            continue;
        }
        LoadContext context(registry, runtime.Assets(), file);
        context.Guarded([&] {
            const nlohmann::json& document = *read;
            if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
                throw ValueProblem("an asset file holds {\"type\": …, \"fields\": {…}}");
            }
            for (const auto& [key, value] : document.items()) {
                if (key != "type" && key != "fields") context.Problem(key, "unknown member '" + key + "' of an asset");
            }
            const std::string typeName = document["type"].get<std::string>();
            const TypeInfo* type = registry.Find(typeName);
            if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
                JsonPathScope scope(context, "type");
                throw ValueProblem("unknown asset type '" + typeName + "'");
            }
            const std::string path = file.substr(0, file.size() - 5);
            Asset& asset = runtime.Assets().Add(path, type->createAsset());
            loaded.push_back({file, &asset, type});
        });
        problems.insert(problems.end(), context.Problems().begin(), context.Problems().end());
    }
    for (const Loaded& item : loaded) {
        LoadContext context(registry, runtime.Assets(), item.file);
        locations[item.asset->Id()] = {item.file, ""};
        const nlohmann::json& document = Document(item.file);
        if (document.contains("fields")) {
            JsonPathScope scope(context, "fields");
            context.Guarded([&] { ReadFields(item.type->cast(*item.asset), *item.type, document["fields"], context); });
        }
        runtime.Assets().SetDependencies(*item.asset, context.ReferencedAssets());
        problems.insert(problems.end(), context.Problems().begin(), context.Problems().end());
    }
}

void ContentLoader::LoadProject(Runtime& runtime) {
    // Files that do not read as JSON come first: what else goes wrong often follows from them.
    std::vector<ContentProblem> unreadable;
    std::vector<ContentProblem> problems;
    ProjectSettings& target = runtime.Service<ProjectSettings>();
    settings = &target;
    try {
        LoadSettings(Document("project.json"), target, problems);
    } catch (const ContentError& error) {
        unreadable.insert(unreadable.end(), error.Problems().begin(), error.Problems().end());
    }
    LoadAssets(runtime, unreadable, problems);
    if (!unreadable.empty() || !problems.empty()) {
        std::stable_sort(problems.begin(), problems.end(),
                         [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
        unreadable.insert(unreadable.end(), problems.begin(), problems.end());
        throw ContentError(std::move(unreadable));
    }
    for (const std::string& name : target.BuildScenes) {
        runtime.RegisterScene(name, [this, name](Scene& scene) { BuildScene(name, scene); });
    }
}

void ContentLoader::BuildScene(const std::string& name, Scene& scene, bool dormant) {
    const std::string file = "scenes/" + name + ".json";
    const nlohmann::json& document = Document(file);
    SceneBuild build(*this, scene, dormant);
    LoadContext& context = build.SceneContext(file);
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        context.Problem("a scene file holds {\"objects\": [...]}");
    } else {
        for (const auto& [key, value] : document.items()) {
            if (key != "objects") context.Problem(key, "unknown member '" + key + "' of a scene");
        }
        JsonPathScope scope(context, "objects");
        const nlohmann::json& objects = document["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            JsonPathScope object(context, i);
            build.BuildObject(objects[i], nullptr, context);
        }
    }
    std::vector<ContentProblem> problems = build.Finish();
    if (!problems.empty()) throw ContentError(std::move(problems));
    if (dormant) return;
    for (Asset* asset : build.ReferencedAssets()) Runtime::Current().Assets().Load(asset->Path());
}

SceneObject& ContentLoader::Instantiate(const std::string& templatePath, Scene& scene, SceneObject* parent) {
    // The instance is built under an inactive holder so that nothing starts before its fields are
    // set; then it moves to its place and starts there.
    SceneObject& holder = scene.CreateObject("(instantiating)", parent);
    holder.SetActive(false);
    SceneBuild build(*this, scene, false);
    LoadContext& context = build.SceneContext(templatePath);
    SceneObject* instance = nullptr;
    {
        JsonPathScope scope(context, "template");
        instance = build.BuildObjectFromTemplate(templatePath, &holder, context);
    }
    std::vector<ContentProblem> problems = build.Finish();
    if (!problems.empty() || !instance) {
        Runtime::Current().Destroy(holder);
        throw ContentError(problems.empty() ? std::vector<ContentProblem>{{templatePath, "", "could not be built"}}
                                            : std::move(problems));
    }
    for (Asset* asset : build.ReferencedAssets()) Runtime::Current().Assets().Load(asset->Path());
    instance->SetParent(parent, false);
    Runtime::Current().Destroy(holder);
    return *instance;
}

std::vector<std::string> ContentLoader::TemplatePaths() const {
    std::vector<std::string> paths;
    if (!fs::exists(root / "templates")) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / "templates")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            const std::string file = fs::relative(entry.path(), root).generic_string();
            paths.push_back(file.substr(0, file.size() - 5));
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<ContentProblem> ContentLoader::CheckScenesAndTemplates(Runtime& runtime) {
    std::vector<ContentProblem> problems;
    // A broken template is met by every build that instances it; its problems are told once.
    auto collect = [&](const std::function<void()>& check) {
        try {
            check();
        } catch (const ContentError& error) {
            for (const ContentProblem& problem : error.Problems()) {
                const auto same = [&](const ContentProblem& p) {
                    return p.file == problem.file && p.jsonPath == problem.jsonPath && p.message == problem.message;
                };
                if (std::none_of(problems.begin(), problems.end(), same)) problems.push_back(problem);
            }
        }
    };
    for (const std::string& name : runtime.Service<ProjectSettings>().BuildScenes) {
        collect([&] {
            Scene dormant(name, -1);
            BuildScene(name, dormant, true);
        });
    }
    for (const std::string& path : TemplatePaths()) {
        collect([&] {
            Scene dormant("(template check)", -1);
            BuildTemplate(path, dormant);
        });
    }
    return problems;
}

SceneObject& ContentLoader::BuildTemplate(const std::string& templatePath, Scene& scene) {
    SceneBuild build(*this, scene, true);
    LoadContext& context = build.SceneContext(templatePath + ".json");
    SceneObject* root = build.BuildObjectFromTemplate(templatePath, nullptr, context);
    std::vector<ContentProblem> found = build.Finish();
    if (!found.empty()) throw ContentError(std::move(found));
    if (!root) throw ContentError({{templatePath, "", "could not be built"}});
    return *root;
}

ContentLocation ContentLoader::LocationOf(const Object& object) const {
    const auto it = locations.find(object.Id());
    return it == locations.end() ? ContentLocation{} : it->second;
}

}  // namespace Engine

/*
 * Turns the JSON files below a content root into project settings, assets, scenes and template
 * instances. LoadProject comes first: it fills the settings, creates the assets and registers one
 * builder per build scene; those builders hold this loader, so it must outlive them. Parsed files
 * are kept in documents and shared by later builds, so a file edited after its first read is not
 * seen again. Problems are gathered as far as reading can go on, then thrown together as one
 * ContentError.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/content/ContentSceneBuilder.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/JsonText.h"
#include "platform/content/LoadContext.h"
#include "platform/core/Errors.h"
#include "platform/web/HttpAddress.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {
// The layer a "layers" key names; only the plain spelling counts, so that "8x" or " 9" cannot
// quietly name another layer.
int LayerIndex(const std::string& key) {
    // Two digits at most keep std::stoi from overflowing, and a leading zero is allowed only in
    // "0" itself. So "8" gives 8, "08" gives -1, and "32" passes here but fails the range test
    // below.
    const bool plain = !key.empty() && key.size() <= 2 &&
                       std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       (key.size() == 1 || key[0] != '0');
    const int index = plain ? std::stoi(key) : -1;
    if (index < 0 || index > 31)
        throw ValueProblem("a layer is a whole number from 0 to 31 written plainly (\"8\"), not '" + key +
                           "'");
    return index;
}

// Accepts a single path component. Either kind of slash, a dot name or a NUL could make the joined
// path mean something other than an entry directly in its folder.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

// Returns a phrase that reads on after the file's name, or nullopt if nothing is wrong. The
// error_code overloads turn file system failures into such a phrase instead of an exception.
std::optional<std::string> ContentFileProblem(const fs::path& file, std::optional<std::uintmax_t> maxBytes) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // Tested before the error code, because a missing file may set that code too and would then
    // get the vaguer message.
    if (status.type() == fs::file_type::not_found) return "does not exist";
    if (error) return "cannot be opened: " + error.message();
    if (status.type() != fs::file_type::regular) return "is not a regular file";
    if (maxBytes) {
        const std::uintmax_t size = fs::file_size(file, error);
        if (error) return "cannot be opened: " + error.message();
        // The limit itself is still allowed: with 100 as the maximum, 100 bytes pass and 101 do
        // not.
        if (size > *maxBytes) return "is larger than " + std::to_string(*maxBytes) + " bytes";
    }
    return std::nullopt;
}

namespace {
bool IsPlainRelativePath(std::string_view path) {
    // The bound is <= so that an empty path and a trailing slash still yield one last, empty
    // component, which is refused. For "a/", the second round starts at 2, equal to the size, and
    // checks "". For "a/b" the start ends at 4, past the size of 3.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (!IsPlainFileName(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::optional<std::string> ContentPathProblem(std::string_view path) {
    if (IsPlainRelativePath(path)) return std::nullopt;
    return "'" + std::string(path) +
           "' is not a path inside the content folder: it is relative, of plain names joined by '/'";
}

std::optional<std::string> TemplatePathProblem(std::string_view path) {
    constexpr std::string_view folder = "templates/";
    // The folder alone is not enough: "templates/" leaves an empty rest, which is not a plain
    // path.
    if (path.starts_with(folder) && IsPlainRelativePath(path.substr(folder.size()))) return std::nullopt;
    return "'" + std::string(path) +
           "' is not a template path: templates are named \"templates/…\" below the content folder";
}

// --- loader ------------------------------------------------------------------------------------

ContentLoader::ContentLoader(const TypeRegistry& registry, fs::path root)
    : registry(registry), root(std::move(root)) {}

// Parses a file at its first request and hands out the kept copy from then on. A failure throws
// before anything is stored, so a later call tries the file again.
const nlohmann::json& ContentLoader::Document(const std::string& relativeFile) {
    if (auto it = documents.find(relativeFile); it != documents.end()) return it->second;
    if (const auto problem = ContentFileProblem(root / relativeFile))
        throw ContentError({{relativeFile, "", *problem}});
    std::ifstream in(root / relativeFile);
    std::stringstream text;
    text << in.rdbuf();
    // This catches a file that did not open. An empty file sets the fail bit of text, not of in,
    // and goes on to the parser as empty text.
    if (!in) throw ContentError({{relativeFile, "", "cannot be read"}});
    nlohmann::json document;
    try {
        document = ParseJsonText(text.str(), MaxNesting);
    } catch (const JsonTextError& error) {
        // An error without a pointer concerns the text as a whole and gets the prefix; one with a
        // pointer keeps its own message, as its path already leads to the value.
        throw ContentError(
            {{relativeFile, error.Pointer(),
              error.Pointer().empty() ? std::string("is not valid JSON: ") + error.what() : error.what()}});
    }
    return documents.emplace(relativeFile, std::move(document)).first->second;
}

// Reads each key in its own Guarded call, so a ValueProblem in one setting is recorded under that
// key's path and the remaining settings are still read. Values go straight into target, even when
// another key is wrong; it is the caller that gives up on the load when problems is not empty.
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
                    // Read into a local list first, because the file's tags add to those target
                    // already has instead of replacing them.
                    std::vector<std::string> tags;
                    FieldCodec<std::vector<std::string>>::Read(tags, value, context);
                    for (std::string& tag : tags) {
                        if (!target.HasTag(tag)) target.Tags.push_back(std::move(tag));
                    }
                } else if (key == "layers") {
                    if (!value.is_object()) ThrowExpected("an object of layer names", value);
                    for (const auto& [number, name] : value.items()) {
                        JsonPathScope layer(context, number);
                        context.Guarded([&, &number = number, &name = name] {
                            const int index = LayerIndex(number);
                            FieldCodec<std::string>::Read(target.LayerNames[static_cast<size_t>(index)], name,
                                                          context);
                        });
                    }
                } else if (key == "collisionMatrix") {
                    if (!value.is_object() || !value.contains("ignore"))
                        ThrowExpected("{\"ignore\": [[a, b], …]}", value);
                    std::vector<std::vector<int>> pairs;
                    JsonPathScope ignore(context, "ignore");
                    FieldCodec<std::vector<std::vector<int>>>::Read(pairs, value["ignore"], context);
                    for (const auto& pair : pairs) {
                        if (pair.size() != 2 || pair[0] < 0 || pair[0] > 31 || pair[1] < 0 || pair[1] > 31) {
                            throw ValueProblem("each ignored pair is two layers from 0 to 31");
                        }
                        // Pairs take effect one by one until a bad one throws: [[8, 9], [8, 40]]
                        // switches off 8 with 9, then stops at 40.
                        target.Layers.SetCollides(pair[0], pair[1], false);
                    }
                } else if (key == "analyticsEndpoint") {
                    FieldCodec<std::string>::Read(target.AnalyticsEndpoint, value, context);
                    const std::string& url = target.AnalyticsEndpoint;
                    // An empty endpoint is a valid setting and skips the address check.
                    if (const auto problem = url.empty() ? std::nullopt : HttpAddressProblem(url))
                        throw ValueProblem(*problem);
                } else {
                    throw ValueProblem("unknown project setting '" + key + "'");
                }
            });
        }
    }
    // These checks wait until the loop has read every key, since they need the final scene list.
    // They also run when project is not an object.
    if (target.BuildScenes.empty()) context.Problem("the build needs at least one scene in \"buildScenes\"");
    JsonPathScope list(context, "buildScenes");
    for (size_t i = 0; i < target.BuildScenes.size(); ++i) {
        const std::string& scene = target.BuildScenes[i];
        JsonPathScope entry(context, i);
        // The name is checked before it becomes part of a path. After that only the scene file's
        // presence is tested; its content is read when the scene is built.
        if (!IsPlainFileName(scene)) {
            context.Problem(
                "'" + scene +
                "' is not a scene name: a scene is a file of the scenes folder, named without \".json\"");
        } else if (const auto problem = ContentFileProblem(root / "scenes" / (scene + ".json"))) {
            context.Problem("the scene '" + scene + "' needs the file scenes/" + scene + ".json, which " +
                            *problem);
        }
    }
    problems.insert(problems.end(), context.Problems().begin(), context.Problems().end());
}

// Works in two passes over the sorted files: the first creates the assets, the second fills their
// fields. Files that fail to read or parse go to unreadable, faults in their content to problems,
// and neither stops the other files from being handled.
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
        // Either folder may be absent; it then simply adds no files.
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
    }
    // Directory iteration has no set order, so sorting keeps the order of creation and of reported
    // problems the same from run to run.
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
                // Recorded without a throw, so the asset is still created and other assets that
                // name it do not fail as well.
                if (key != "type" && key != "fields")
                    context.Problem(key, "unknown member '" + key + "' of an asset");
            }
            const std::string typeName = document["type"].get<std::string>();
            const TypeInfo* type = registry.Find(typeName);
            // The type must be registered, be an asset type and have a creator. Throwing here
            // comes before Add, so a refused file leaves no asset and no entry for the second
            // pass.
            if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
                JsonPathScope scope(context, "type");
                throw ValueProblem("unknown asset type '" + typeName + "'");
            }
            // Drops the five characters of ".json": "assets/Hit.json" becomes the asset path
            // "assets/Hit".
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
        // Fields are optional; an asset without them stays as createAsset made it.
        if (document.contains("fields")) {
            JsonPathScope scope(context, "fields");
            context.Guarded(
                [&] { ReadFields(item.type->cast(*item.asset), *item.type, document["fields"], context); });
        }
        // Must follow ReadFields, since the context gathers the referenced assets while the fields
        // are read.
        runtime.Assets().SetDependencies(*item.asset, context.ReferencedAssets());
        problems.insert(problems.end(), context.Problems().begin(), context.Problems().end());
    }
}

void ContentLoader::LoadProject(Runtime& runtime) {
    // Files that do not read as JSON come first: what else goes wrong often follows from them.
    std::vector<ContentProblem> unreadable;
    std::vector<ContentProblem> problems;
    ProjectSettings& target = runtime.Service<ProjectSettings>();
    // Later builds can reach the settings through this pointer, so they must live as long as the
    // loader uses them.
    settings = &target;
    // The callback stays with the runtime's service and holds the registry by reference, so the
    // registry must outlive its last call.
    runtime.Service<ReferenceFieldFinder>().AbsentFields = [&registry = registry](Component& component) {
        return registry.AbsentReferences(component);
    };
    try {
        LoadSettings(Document("project.json"), target, problems);
    } catch (const ContentError& error) {
        // Asset loading goes on even if project.json cannot be read, so one run reports the broken
        // files of both steps.
        unreadable.insert(unreadable.end(), error.Problems().begin(), error.Problems().end());
    }
    LoadAssets(runtime, unreadable, problems);
    if (!unreadable.empty() || !problems.empty()) {
        // Both asset passes append to problems, so faults of one file can lie apart. Sorting by
        // file brings them together, and the stable sort keeps the order in which they were found
        // within each file.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
        unreadable.insert(unreadable.end(), problems.begin(), problems.end());
        // Thrown before the loop below, so a project with problems registers no scene.
        throw ContentError(std::move(unreadable));
    }
    for (const std::string& name : target.BuildScenes) {
        // The name is copied into the builder, which runs later and must not depend on the loop's
        // reference into BuildScenes.
        runtime.RegisterScene(name, [this, name](Scene& scene) { BuildScene(name, scene); });
    }
}

// Builds every entry of "objects" as a root object and throws only at the end, so one build
// reports the faults of all of them. A dormant build serves checking.
void ContentLoader::BuildScene(const std::string& name, Scene& scene, bool dormant) {
    const std::string file = "scenes/" + name + ".json";
    const nlohmann::json& document = Document(file);
    ContentSceneBuilder build(*this, scene, dormant);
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
    // A dormant build stops before the assets it refers to are loaded; a normal one loads them
    // only once it is known to have no problems.
    if (dormant) return;
    for (Asset* asset : build.ReferencedAssets()) Runtime::Current().Assets().Load(asset->Path());
}

SceneObject& ContentLoader::Instantiate(const std::string& templatePath, Scene& scene, SceneObject* parent) {
    // The instance is built under an inactive holder so that nothing starts before its fields are
    // set; then it moves to its place and starts there.
    SceneObject& holder = scene.CreateObject("(instantiating)", parent);
    holder.SetActive(false);
    ContentSceneBuilder build(*this, scene, false);
    LoadContext& context = build.SceneContext(templatePath);
    SceneObject* instance = nullptr;
    {
        JsonPathScope scope(context, "template");
        instance = build.BuildObjectFromTemplate(templatePath, &holder, context);
    }
    std::vector<ContentProblem> problems = build.Finish();
    // A null instance counts as a failure even with an empty problem list; the fallback entry
    // below keeps the error from being thrown without a reason.
    if (!problems.empty() || !instance) {
        Runtime::Current().Destroy(holder);
        throw ContentError(problems.empty()
                               ? std::vector<ContentProblem>{{templatePath, "", "could not be built"}}
                               : std::move(problems));
    }
    // The order matters. Assets are loaded while the instance still sits under the inactive
    // holder, so this happens before SetParent lets it start, and the holder is destroyed only
    // after the instance has left it.
    for (Asset* asset : build.ReferencedAssets()) Runtime::Current().Assets().Load(asset->Path());
    instance->SetParent(parent, false);
    Runtime::Current().Destroy(holder);
    return *instance;
}

// Lists templates in the form TemplatePathProblem accepts: "templates/ui/Button.json" gives
// "templates/ui/Button". Without a templates folder the list is empty.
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

// Builds each scene and template dormant and returns the problems instead of throwing them;
// exceptions other than ContentError still pass through. The scene names come from the runtime's
// ProjectSettings, so LoadProject has to run first.
std::vector<ContentProblem> ContentLoader::CheckScenesAndTemplates(Runtime& runtime) {
    std::vector<ContentProblem> problems;
    // A broken template is met by every build that instances it; its problems are told once.
    auto collect = [&](const std::function<void()>& check) {
        try {
            check();
        } catch (const ContentError& error) {
            for (const ContentProblem& problem : error.Problems()) {
                // Two problems are the same only if file, path and message all match, so different
                // faults at one path are both kept.
                const auto same = [&](const ContentProblem& p) {
                    return p.file == problem.file && p.jsonPath == problem.jsonPath &&
                           p.message == problem.message;
                };
                if (std::none_of(problems.begin(), problems.end(), same)) problems.push_back(problem);
            }
        }
    };
    // A dormant build that forgets where its objects came from when it goes.
    struct Checked {
        ContentLoader& loader;
        Scene scene;
        // The destructor body runs before the scene member is destroyed, so its objects can still
        // be listed. It also runs when the build throws, as collect catches the error outside this
        // scope.
        ~Checked() { loader.ForgetLocationsOf(scene); }
    };
    for (const std::string& name : runtime.Service<ProjectSettings>().BuildScenes) {
        collect([&] {
            Checked dormant{*this, Scene(name, -1)};
            BuildScene(name, dormant.scene, true);
        });
    }
    // Templates are also built on their own, so that those no build scene uses are checked too.
    for (const std::string& path : TemplatePaths()) {
        collect([&] {
            Checked dormant{*this, Scene("(template check)", -1)};
            BuildTemplate(path, dormant.scene);
        });
    }
    return problems;
}

// Must be called while the scene still holds its objects, as their ids are the keys. Without it,
// locations would keep entries for objects that are gone. Asset entries stay.
void ContentLoader::ForgetLocationsOf(const Scene& scene) {
    for (const SceneObject* object : scene.AllObjects()) {
        locations.erase(object->Id());
        for (const auto& component : object->Components()) locations.erase(component->Id());
    }
}

// Builds a template dormant as a root object of the given scene and loads no assets. The returned
// reference is good only while that scene keeps the object.
SceneObject& ContentLoader::BuildTemplate(const std::string& templatePath, Scene& scene) {
    ContentSceneBuilder build(*this, scene, true);
    LoadContext& context = build.SceneContext(templatePath + ".json");
    // This local hides the member root, the content folder, for the rest of the method.
    SceneObject* root = build.BuildObjectFromTemplate(templatePath, nullptr, context);
    std::vector<ContentProblem> found = build.Finish();
    if (!found.empty()) throw ContentError(std::move(found));
    if (!root) throw ContentError({{templatePath, "", "could not be built"}});
    return *root;
}

// An object without a recorded place, such as one made by code or already forgotten, gives an
// empty location instead of an error.
ContentLocation ContentLoader::LocationOf(const Object& object) const {
    const auto it = locations.find(object.Id());
    return it == locations.end() ? ContentLocation{} : it->second;
}

}  // namespace Engine

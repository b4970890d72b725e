#pragma once
// Loads the designers' content folder: project settings, assets, scenes and templates.
//
// Layout (below the content root):
//   project.json              {"buildScenes": [...], "tags": [...], "layers": {"8": "Carried"},
//                              "collisionMatrix": {"ignore": [[8, 8], …]}}
//   assets/**/*.json          one asset each: {"type": "Tessel.GameEvent", "fields": {…}}
//   resources/**/*.json       the same; the resources folder, searchable by type
//   scenes/<Name>.json        {"objects": [object…]}
//   templates/**/*.json       {"object": object}
// An asset is known by its path without ".json" ("assets/channels/GameStart").
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [{"type", "enabled", "fields": {…}}], "children": [object…]}
// or a template instance: {"template": "templates/Enemy", any of the members above,
//             "overrides": [{"path": "." | "Child/Path", "type": "…", "fields": {…}}]}.
// Object references inside a scene are scene paths ("Canvas/MainPanel"); inside a template they
// are relative to the template's root ("." is the root).
//
// Every load validates the whole file first and reports every problem it finds (file and JSON
// path); a scene or template with a problem is not created at all.
//
// Limits, checked before anything walks the content: a file nests at most MaxNesting arrays and
// objects; template instances nest at most MaxTemplateNesting templates deep; every number fits a
// double (and a float field holds only what a float can). Layer keys are whole numbers 0 to 31
// written plainly ("8"). A template is named by its path below the content folder's templates
// folder ("templates/…", without ".", ".." or empty parts); a build scene by a plain file name.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Runtime.h"

namespace Engine {

// Where an object, a component or an asset was written: for rules that point at content.
struct ContentLocation {
    std::string file;
    std::string jsonPath;
};

// Why `file` cannot be read as a content file, worded to follow its name ("does not exist", "is
// not a regular file", "cannot be opened: File name too long", "is larger than … bytes" when a
// limit is given); nothing when it can. Anything but a regular file (a FIFO, a device) is refused,
// so that reading it can neither block nor go on without end.
std::optional<std::string> ContentFileProblem(const std::filesystem::path& file,
                                              std::optional<std::uintmax_t> maxBytes = std::nullopt);
// Why `path` cannot name a file inside the content folder: it must be relative, of plain parts
// separated by '/' (no ".", ".." or empty part, no '\\'); nothing when it can.
std::optional<std::string> ContentPathProblem(std::string_view path);
// Why `path` cannot name a template ("templates/…" below the content folder); nothing when it can.
std::optional<std::string> TemplatePathProblem(std::string_view path);

class ContentLoader {
public:
    static constexpr size_t MaxNesting = 100;
    static constexpr size_t MaxTemplateNesting = 16;

    ContentLoader(const TypeRegistry& registry, std::filesystem::path root);
    // A copy goes on from what this loader has read so far: edited files can be checked in it
    // (after Forget) while this one keeps building from the content the game started with.
    ContentLoader(const ContentLoader&) = default;

    const std::filesystem::path& Root() const { return root; }
    const TypeRegistry& Registry() const { return registry; }

    // Reads project.json into the runtime's ProjectSettings and every asset into its store, and
    // registers the build's scenes with the runtime (their builders read the scene files). From
    // then on a missing reference caught in a component's hook names its absent fields.
    // Throws ContentError listing every problem; nothing is registered then.
    void LoadProject(Runtime& runtime);

    // Builds the named scene's objects into `scene` (not yet live) and loads the assets it names.
    // Throws ContentError. A dormant build, for checks, loads no asset and remembers where each
    // object came from (LocationOf).
    void BuildScene(const std::string& name, Scene& scene, bool dormant = false);
    // Creates a template instance under `parent` (a root of `scene` when nullptr) and returns its
    // root; in a live scene its components start at once, fields already set. Throws ContentError.
    SceneObject& Instantiate(const std::string& templatePath, Scene& scene, SceneObject* parent = nullptr);

    // A dormant build of a template as a root of `scene`, for checks: nothing starts, no asset
    // is loaded, and where each object came from is remembered (LocationOf). Throws ContentError.
    SceneObject& BuildTemplate(const std::string& templatePath, Scene& scene);

    // Checks every scene and template of the content without making anything live: the problems
    // found (the project and assets must have loaded).
    std::vector<ContentProblem> CheckScenesAndTemplates(Runtime& runtime);
    // Where the loader last built an object, component or asset from; empty when unknown.
    ContentLocation LocationOf(const Object& object) const;
    // Lets go of where the objects of a dormant build came from, once the build is gone.
    void ForgetLocationsOf(const Scene& scene);
    std::vector<std::string> TemplatePaths() const;

    // Every file is read from disk once and then built from what was read. Forget makes the next
    // use of `relativeFile` read it again; AdoptDocuments takes everything `checked` has read
    // (a copy of this loader whose edits passed the checks), so later builds use exactly the
    // content that was checked, whatever the files hold by then.
    void Forget(const std::string& relativeFile) { documents.erase(relativeFile); }
    void AdoptDocuments(ContentLoader&& checked) { documents = std::move(checked.documents); }

private:
    friend class ContentSceneBuilder;

    const nlohmann::json& Document(const std::string& relativeFile);
    void LoadSettings(const nlohmann::json& project, ProjectSettings& settings,
                      std::vector<ContentProblem>& problems);
    // Files that could not be read or parsed go to `unreadable`, everything else to `problems`.
    void LoadAssets(Runtime& runtime, std::vector<ContentProblem>& unreadable,
                    std::vector<ContentProblem>& problems);

    const TypeRegistry& registry;
    std::filesystem::path root;
    std::map<std::string, nlohmann::json> documents;
    std::map<ObjectId, ContentLocation> locations;
    ProjectSettings* settings = nullptr;
};

}  // namespace Engine

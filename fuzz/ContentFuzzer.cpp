// Feeds one content file at a time to the loader: the first byte of an input picks what the rest
// stands in for (a scene, a template, an asset or project.json) in a scratch copy of the shipped
// content; the loader must answer with problems, never crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/GameTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"

namespace fs = std::filesystem;

namespace {

// Where each kind of input goes and how it is loaded once it is there.
enum class Kind : uint8_t { Scene, Template, Asset, Project, Count };

const char* FileOf(Kind kind) {
    switch (kind) {
        case Kind::Scene:
            return "scenes/Fuzz.json";
        case Kind::Template:
            return "templates/Fuzz.json";
        case Kind::Asset:
            return "assets/Fuzz.json";
        default:
            return "project.json";
    }
}

struct Workspace {
    Engine::TypeRegistry registry;
    fs::path content;
    std::string project;  // the shipped project.json, put back after every project input

    Workspace() {
        Overhead::RegisterGameTypes(registry);
        std::string pattern = (fs::temp_directory_path() / "overhead-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        content = fs::path(pattern) / "content";
        fs::copy(OVERHEAD_CONTENT, content, fs::copy_options::recursive);
        std::ifstream in(content / "project.json");
        project.assign(std::istreambuf_iterator<char>(in), {});
    }
    ~Workspace() { fs::remove_all(content.parent_path()); }

    void Write(const char* file, std::string_view text) const {
        std::ofstream out(content / file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
};

Workspace& TheWorkspace() {
    static Workspace workspace;
    return workspace;
}

// A scene or template is built alone, for speed; an asset or project.json, which every rule may
// read, goes through the whole check `overhead validate` makes.
void Load(Kind kind, Workspace& workspace) {
    Engine::Runtime runtime;
    Engine::ContentLoader loader(workspace.registry, workspace.content);
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    if (kind == Kind::Asset || kind == Kind::Project) {
        Overhead::CheckGameContent(runtime, loader);
        return;
    }
    try {
        loader.LoadProject(runtime);
        Engine::Scene dormant("(fuzz)", -1);
        if (kind == Kind::Scene) loader.BuildScene("Fuzz", dormant, true);
        if (kind == Kind::Template) loader.BuildTemplate("templates/Fuzz", dormant);
    } catch (const Engine::ContentError&) {
        // Problems are the expected answer to most inputs.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Workspace& workspace = TheWorkspace();
    const auto kind = static_cast<Kind>(data[0] % static_cast<uint8_t>(Kind::Count));
    workspace.Write(FileOf(kind), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    Load(kind, workspace);
    if (kind == Kind::Project) {
        workspace.Write(FileOf(kind), workspace.project);
    } else {
        fs::remove(workspace.content / FileOf(kind));
    }
    return 0;
}

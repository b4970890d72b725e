#include "app/LevelWatch.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "app/GameTypes.h"
#include "flow/level/LevelLoader.h"
#include "flow/state/EventManager.h"
#include "platform/content/JsonText.h"
#include "platform/render/Camera.h"

namespace Overhead {

namespace fs = std::filesystem;

namespace {

// Every template a content document names: instances ({"template": …, "overrides": …}) and
// template fields ({"template": …}) look the same.
void CollectTemplates(const nlohmann::json& value, std::vector<std::string>& found) {
    if (value.is_object()) {
        if (const auto it = value.find("template"); it != value.end() && it->is_string()) {
            const std::string path = it->get<std::string>();
            if (!Engine::TemplatePathProblem(path)) found.push_back(path + ".json");
        }
        for (const auto& [key, member] : value.items()) CollectTemplates(member, found);
    } else if (value.is_array()) {
        for (const auto& item : value) CollectTemplates(item, found);
    }
}

std::optional<nlohmann::json> ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Engine::ParseJsonText(text.str(), Engine::ContentLoader::MaxNesting);
    } catch (const Engine::JsonTextError&) {
        return std::nullopt;
    }
}

nlohmann::json CameraPose() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return nullptr;
    const Engine::Transform& transform = camera->Owner().GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::vec3 angles = transform.EulerAngles();
    return {{"position", {position.x, position.y, position.z}}, {"rotation", {angles.x, angles.y, angles.z}}};
}

GameAssets::Scripts::LevelLoader* FindLevelLoader(Engine::Runtime& runtime) {
    const auto loaders = runtime.Assets().AllOfType<GameAssets::Scripts::LevelLoader>();
    return loaders.empty() ? nullptr : loaders.front();
}

}  // namespace

std::vector<std::string> LevelWatch::FilesOfScene(const fs::path& contentRoot, const std::string& sceneName) {
    std::vector<std::string> files{"scenes/" + sceneName + ".json"};
    std::set<std::string> known(files.begin(), files.end());
    // Breadth first over the files found so far; each file is read once, so cycles end.
    for (size_t next = 0; next < files.size(); ++next) {
        const std::optional<nlohmann::json> document = ReadJson(contentRoot / files[next]);
        if (!document) continue;
        std::vector<std::string> named;
        CollectTemplates(*document, named);
        for (std::string& file : named) {
            if (known.insert(file).second) files.push_back(std::move(file));
        }
    }
    return files;
}

std::string LevelWatch::Relative(const fs::path& file) const {
    std::error_code error;
    const fs::path relative = fs::relative(file, loader.Root(), error);
    return (error ? file : relative).generic_string();
}

void LevelWatch::Follow(const Engine::Scene& level, bool keepOthers) {
    std::vector<fs::path> wanted;
    for (const std::string& file : FilesOfScene(loader.Root(), level.Name()))
        wanted.push_back(loader.Root() / file);
    // The files are read as they are on disk now, which may be a broken edit; so while the same
    // level plays on, the files it was built from stay watched beside them, and fixing or editing
    // any of them is noticed. (A file it no longer uses costs one needless reload when edited.)
    if (keepOthers) {
        for (const fs::path& file : files.Files()) {
            if (std::find(wanted.begin(), wanted.end(), file) == wanted.end()) wanted.push_back(file);
        }
    }
    files.SetFiles(wanted);
}

void LevelWatch::FollowPlay() {
    using GameAssets::Scripts::GameEventType;
    const GameAssets::Scripts::EventManager* registry = GameAssets::Scripts::EventManager::Instance();
    if (!registry) return;
    Tessel::GameEventBase* start = nullptr;
    Tessel::GameEventBase* end = nullptr;
    try {
        start = &registry->GetEvent(GameEventType::GameStart);
        end = &registry->GetEvent(GameEventType::GameEnd);
    } catch (const std::exception&) {
        return;  // a registry without them has no game to follow
    }
    if (heardStart == Engine::Ref<Tessel::GameEventBase>(start)) return;
    heardStart = start;
    playEvents.DisposeAll();
    // The channels outlive the game scene, the game scene is the registry's own, and a restart or
    // the next level builds a new one: a start heard in an earlier one no longer counts.
    playEvents.Add(start->AsObservable().Subscribe([this](const Engine::Unit&) {
        const GameAssets::Scripts::EventManager* raisedIn = GameAssets::Scripts::EventManager::Instance();
        playedIn = raisedIn ? Engine::Ref<Engine::Scene>(&raisedIn->Owner().GetScene()) : nullptr;
    }));
    playEvents.Add(end->AsObservable().Subscribe([this](const Engine::Unit&) { playedIn = nullptr; }));
}

void LevelWatch::BeforeFrame() {
    overlay.Keep();
    // While a reload is under way the registry's GameStart is the fresh level's own.
    if (!reloading) FollowPlay();
    if (framesUntilReported > 0) {
        --framesUntilReported;
        if (framesUntilReported == 0)
            runtime.Trace().Record("watch_reloaded", {{"level", reloadedName}, {"camera", CameraPose()}});
    }
    if (runtime.Time().time < nextPoll) return;
    nextPoll = runtime.Time().time + PollInterval;
    GameAssets::Scripts::LevelLoader* levelLoader = FindLevelLoader(runtime);
    if (!levelLoader) return;
    const Engine::Ref<Engine::Scene> level = levelLoader->CurrentLevelElements().Scene();
    if (!level) return;  // between levels, or while the level in play is rebuilt
    if (level != followed) {
        // A level has arrived: the first, the next, a restarted or a reloaded one. Problems of an
        // edit refused for another level no longer concern the one in play.
        reloading = false;
        const bool sameLevel = level->Name() == followedName;
        if (!sameLevel) overlay.Clear();
        followed = level;
        followedName = level->Name();
        Follow(*level, sameLevel);
        nlohmann::json watched = nlohmann::json::array();
        for (const fs::path& file : files.Files()) watched.push_back(Relative(file));
        runtime.Trace().Record("watch", {{"level", level->Name()}, {"files", watched}});
        std::cerr << "overhead: watching " << level->Name() << " (" << watched.size() << " files)\n";
        return;
    }
    if (reloading) return;
    const std::vector<fs::path> edited = files.Poll();
    if (!edited.empty()) TakeEdit(*levelLoader, edited);
}

void LevelWatch::TakeEdit(GameAssets::Scripts::LevelLoader& levelLoader,
                          const std::vector<fs::path>& edited) {
    nlohmann::json names = nlohmann::json::array();
    Engine::ContentLoader checked = loader;
    for (const fs::path& file : edited) {
        names.push_back(Relative(file));
        checked.Forget(names.back().get<std::string>());
    }
    std::vector<Engine::ContentProblem> problems;
    try {
        problems = CheckScenesAndRules(runtime, checked);
    } catch (const std::exception& error) {
        // Whatever the edit holds, the running game is not the price of checking it.
        problems.push_back(
            {names.front().get<std::string>(), "", std::string("could not be checked: ") + error.what()});
    }
    const std::string& levelName = followedName;
    if (!problems.empty()) {
        nlohmann::json listed = nlohmann::json::array();
        std::cerr << "overhead: " << levelName << " not reloaded: " << problems.size()
                  << (problems.size() == 1 ? " content problem" : " content problems") << '\n';
        for (const Engine::ContentProblem& problem : problems) {
            listed.push_back(
                {{"file", problem.file}, {"jsonPath", problem.jsonPath}, {"message", problem.message}});
            std::cerr << problem.ToString() << '\n';
        }
        std::cerr.flush();
        runtime.Trace().Record("watch_problems",
                               {{"level", levelName}, {"files", names}, {"problems", listed}});
        overlay.Show(problems);
        Follow(*followed, true);
        return;
    }
    // From here on the game builds from the content just checked, even if the files change again
    // before the level has been rebuilt.
    loader.AdoptDocuments(std::move(checked));
    overlay.Clear();
    const bool started = static_cast<bool>(playedIn);
    runtime.Trace().Record(
        "watch_reload",
        {{"level", levelName}, {"files", names}, {"started", started}, {"camera", CameraPose()}});
    reloading = levelLoader.ReloadCurrentLevel(started, [this, levelName = followedName] {
        reloadedName = levelName;
        framesUntilReported = 2;  // the pose is reported once the fresh level has run a frame
        std::cerr << "overhead: reloaded " << levelName << '\n';
    });
}

}  // namespace Overhead

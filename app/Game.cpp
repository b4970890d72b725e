#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "app/DebugKeys.h"
#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "app/InputScript.h"
#include "app/LevelWatch.h"
#include "app/Narrator.h"
#include "app/WindowedRun.h"
#include "autoplay/Autoplayer.h"
#include "gameplay/platforms/PlatformLists.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentReview.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavTileCache.h"
#include "platform/prefs/Preferences.h"
#include "platform/web/Analytics.h"
#include "services/logging/LogController.h"

namespace Overhead {

namespace fs = std::filesystem;

namespace {

// Beside the saved progress; a cache, so losing it costs one start's baking and nothing else.
constexpr const char* NavTileCacheFile = "navmesh-tiles.cache";

fs::path DefaultContentDir() {
#ifdef OVERHEAD_DEFAULT_CONTENT_DIR
    return OVERHEAD_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

// Whether `path` is `folder` or lies anywhere below it, links resolved.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error) return false;
    return std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first == root.end();
}

// The trace and the screenshot are written over whatever they name, so neither may name one of
// the run's inputs: the saved progress (its database and the files beside it), the input script,
// or anything in the content folder. Says which it names; nothing when none.
std::optional<std::string> OutputNamesAnInput(const fs::path& output, const fs::path& dataDir,
                                              const Options& options, const fs::path& contentRoot) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(output, error);
    if (error) return std::nullopt;
    const fs::path dir = fs::weakly_canonical(dataDir, error);
    if (!error && ((file.parent_path() == dir &&
                    (file.filename().string().starts_with(Engine::SqlitePreferences::FileName) ||
                     file.filename().string().starts_with(NavTileCacheFile))) ||
                   fs::equivalent(file, dir / Engine::SqlitePreferences::FileName, error))) {
        return "the saved progress in " + dataDir.string();
    }
    if (!options.inputFile.empty() && (file == fs::weakly_canonical(options.inputFile, error) ||
                                       fs::equivalent(file, options.inputFile, error))) {
        return "the --input script of this run";
    }
    if (IsWithin(file, contentRoot)) return "inside the content folder " + contentRoot.string();
    return std::nullopt;
}

void PrintProblems(const std::vector<Engine::ContentProblem>& problems) {
    for (const Engine::ContentProblem& problem : problems) std::cerr << problem.ToString() << '\n';
    std::cerr << problems.size() << (problems.size() == 1 ? " content problem" : " content problems") << '\n';
}

// Queues analytics calls in the saved-data file, next to the preferences, and delivers them to
// the command line's endpoint or else the project's. Without a usable queue the calls of this
// run are kept in memory only, which is said once.
void OpenAnalytics(Engine::Runtime& runtime, const Engine::SqlitePreferences& preferences,
                   const Options& options) {
    Engine::Analytics& analytics = runtime.Service<Engine::Analytics>();
    // A copy of the game whose folder another copy holds keeps its calls in memory, as its
    // progress, so that the two never deliver the same queue.
    if (!preferences.UsedElsewhere()) {
        try {
            analytics.SetQueue(std::make_unique<Engine::AnalyticsQueue>(preferences.FilePath()));
        } catch (const std::exception& error) {
            std::cerr << "overhead: analytics calls are not kept after this run: " << error.what() << '\n';
        }
    }
    analytics.SetEndpoint(!options.analyticsUrl.empty()
                              ? options.analyticsUrl
                              : runtime.Service<Engine::ProjectSettings>().AnalyticsEndpoint);
}

// A stale list still plays (each platform opens when its listed enemies are dead), so only
// validate rejects it, never the start-up check, and `overhead platforms` can still rewrite it.
std::vector<Engine::ContentProblem> StalePlatformProblems(Engine::Runtime& runtime,
                                                          Engine::ContentLoader& loader) {
    Engine::ContentReview review(runtime, loader);
    std::vector<Engine::ContentProblem> problems;
    for (const auto& list : GameAssets::Scripts::FindStalePlatformLists(review)) {
        problems.push_back({list.file, list.jsonPath,
                            "the enemies list of platform '" + list.platform +
                                "' does not match the enemies under it; run `overhead platforms`"});
    }
    return problems;
}

int RewritePlatforms(Engine::Runtime& runtime, Engine::ContentLoader& loader) {
    Engine::ContentReview review(runtime, loader);
    const auto lists = GameAssets::Scripts::FindStalePlatformLists(review);
    try {
        GameAssets::Scripts::RewritePlatformLists(loader.Root().string(), lists);
    } catch (const std::exception& error) {
        std::cerr << "overhead: " << error.what() << '\n';
        return ExitContentErrors;
    }
    for (const auto& list : lists)
        std::cout << "Rewrote the enemies list of '" << list.platform << "' in " << list.file << "\n";
    std::cout << lists.size() << " platform lists rewritten.\n";
    return ExitDone;
}

// Everything one run of the game holds, from the content check to the closed trace. It lives on
// the heap: in the browser its frames run after RunGame has returned.
class GameSession {
public:
    explicit GameSession(const Options& options)
        : options(options),
          loader(registry, options.contentDir.empty() ? DefaultContentDir() : fs::path(options.contentDir)),
          runtime(options.seed) {
        RegisterGameTypes(registry);
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
    }

    // Checks the content and opens what the run needs, up to the first scene's load; an exit
    // code when the run ends here (bad content, a done validate, a bad argument).
    std::optional<int> Start();
    // What comes before each frame: scripted input, the level watch, the bot.
    void Feed(uint64_t frame) {
        if (script) script->Feed(frame, runtime.Service<Engine::Input>());
        if (watch) watch->BeforeFrame();
        if (bot) bot->BeforeFrame();
    }
    // Plays headless: --frames frames, or the default number.
    void PlayHeadless();
    // Ends the run after its frames: the exit code from the one the frames gave.
    int Finish(int exitCode, bool windowed);

    Engine::Runtime& Runtime() { return runtime; }

private:
    const Options options;
    Engine::TypeRegistry registry;
    Engine::ContentLoader loader;
    Engine::Runtime runtime;
    std::optional<EngineModules> modules;
    std::optional<InputScript> script;
    std::optional<LevelWatch> watch;
    std::optional<Autoplay::Autoplayer> bot;
};

std::optional<int> GameSession::Start() {
    // The tiles the navigation meshes of earlier runs were baked into, so that neither the check
    // nor the levels bake what they already did; a bad file only means baking again. A build may
    // ship the tiles of its own content in the content folder (the browser build bakes them when
    // it is built), so that a first run on a new device does not bake them either.
    const fs::path dataDir = DataDir(options);
    Engine::NavTileCache& navTiles = Engine::NavTileCache::Process();
    navTiles.Load(loader.Root() / NavTileCacheFile);
    navTiles.Load(dataDir / NavTileCacheFile);

    // The content is checked before anything saved is opened, so bad content touches nothing.
    if (const auto problems = CheckGameContent(runtime, loader); !problems.empty()) {
        PrintProblems(problems);
        return ExitContentErrors;
    }
    if (options.platformsOnly) return RewritePlatforms(runtime, loader);
    if (options.validateOnly) {
        if (const auto stale = StalePlatformProblems(runtime, loader); !stale.empty()) {
            PrintProblems(stale);
            return ExitContentErrors;
        }
        std::cout << "Content is valid: " << runtime.BuildSceneCount() << " scenes.\n";
        return ExitDone;
    }
    const std::string startScene = options.scene.empty()
                                       ? runtime.Service<Engine::ProjectSettings>().BuildScenes.front()
                                       : options.scene;
    if (runtime.BuildIndexOf(startScene) < 0) {
        std::cerr << "overhead: --scene: '" << startScene << "' is not a scene of the build\n";
        return ExitBadArguments;
    }
    modules.emplace(runtime);
    Engine::Audio::Current().SetContentRoot(loader.Root());

    if (!options.inputFile.empty()) {
        try {
            script = InputScript::Load(options.inputFile);
        } catch (const InputScriptError& error) {
            std::cerr << "overhead: " << error.what() << '\n';
            return ExitBadArguments;
        }
    }
    DebugKeyBinding::SetActiveForRun(options.debugKeys);

    for (const std::string& output : {options.traceFile, options.screenshotFile}) {
        if (output.empty()) continue;
        if (const auto input = OutputNamesAnInput(output, dataDir, options, loader.Root())) {
            std::cerr << "overhead: '" << output << "' is " << *input
                      << "; write the trace or screenshot elsewhere\n";
            return ExitBadArguments;
        }
    }
    Engine::Trace& trace = runtime.Trace();
    try {
        if (!options.traceFile.empty()) trace.OpenFile(options.traceFile);
    } catch (const std::exception& error) {
        // An unwritable trace file is a bad argument, not a crash.
        std::cerr << "overhead: " << error.what() << '\n';
        return ExitBadArguments;
    }
    // Damaged or unwritable saved data never stops the game: the store sets it aside or plays on
    // in memory, and its notices say so.
    auto preferences = std::make_unique<Engine::SqlitePreferences>(dataDir);
    if (options.narrate) trace.SetObserver(Narrate);
    Engine::Log::SetSink([&trace](Engine::LogLevel level, std::string_view message) {
        trace.Record("log", {{"level", level == Engine::LogLevel::Error     ? "error"
                                       : level == Engine::LogLevel::Warning ? "warning"
                                                                            : "info"},
                             {"message", message}});
    });

    // Said once each, on stderr and in the trace; the logger is not used, since play may switch it off.
    preferences->SetNoticeObserver([&trace](const std::string& message) {
        std::cerr << "overhead: " << message << '\n';
        trace.Record("warning", {{"message", message}});
    });
    preferences->SetWriteObserver([&trace](std::string_view key, std::optional<int> value) {
        trace.Record("pref", {{"key", key}, {"value", value ? nlohmann::json(*value) : nlohmann::json()}});
    });
    OpenAnalytics(runtime, *preferences, options);
    // The preferences have made the data directory by now.
    navTiles.Save(dataDir / NavTileCacheFile);
    runtime.SetPreferences(std::move(preferences));
    runtime.AddStartupHook(&VornFramework::LogController::SetupLogging);

    runtime.LoadScene(startScene, Engine::LoadMode::Single);
    if (options.watch) watch.emplace(runtime, loader);
    if (options.autoplay) bot.emplace(runtime);
    return std::nullopt;
}

void GameSession::PlayHeadless() {
    const int frames = options.frames.value_or(DefaultHeadlessFrames);
    // A watched run is someone editing while it plays: it keeps to the speed of play (never
    // faster than 60 frames a second) instead of racing through its frames.
    const auto started = std::chrono::steady_clock::now();
    const std::chrono::duration<double> frameTime(Engine::Runtime::HeadlessFrameTime);
    for (int frame = 0; frame < frames; ++frame) {
        Feed(runtime.Time().frameCount + 1);
        runtime.RunFrame();
        if (watch) std::this_thread::sleep_until(started + (frame + 1) * frameTime);
    }
}

int GameSession::Finish(int exitCode, bool windowed) {
    if (exitCode == ExitDone && runtime.Prefs().SaveProblem()) exitCode = ExitProgressNotSaved;
    if (!windowed && !options.screenshotFile.empty()) {
        std::cerr << "overhead: no screenshot written to " << options.screenshotFile
                  << ": the run had no window\n";
        exitCode = ExitOutputFailed;
    }
    Engine::NavTileCache::Process().Save(DataDir(options) /
                                         NavTileCacheFile);  // what play baked beyond the check
    Engine::Log::SetSink(nullptr);
    if (!runtime.Trace().Close()) {
        std::cerr << "overhead: the trace file " << options.traceFile << " could not be written in full\n";
        exitCode = ExitOutputFailed;
    }
    return exitCode;
}

// A windowed session and its window, shared by the frames and their end. The window goes before
// the session's runtime, as it was opened after it.
struct WindowedGame {
    std::shared_ptr<GameSession> session;
    std::unique_ptr<WindowedRun> window;
    int exitCode = ExitDone;
};

}  // namespace

int RunGame(const Options& options) {
    auto session = std::make_shared<GameSession>(options);
    if (const auto ended = session->Start()) return *ended;
    if (!options.headless) {
        if (std::unique_ptr<WindowedRun> window = WindowedRun::Open(session->Runtime(), options)) {
            auto game = std::make_shared<WindowedGame>(WindowedGame{session, std::move(window)});
            session.reset();
            Engine::Host::RunFrames(
                [game] {
                    return game->window->Frame([&game](uint64_t frame) { game->session->Feed(frame); });
                },
                [game] {
                    const int framesExit = game->window->ExitCode();
                    game->window.reset();
                    game->exitCode = game->session->Finish(framesExit, true);
                });
            // On the desktop the frames have run by now; in the browser they run after this
            // return, and what the process returns is never read.
            return game->exitCode;
        }
    }
    session->PlayHeadless();
    return session->Finish(ExitDone, false);
}

}  // namespace Overhead

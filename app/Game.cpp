#include "app/Game.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/DebugKeys.h"
#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "app/InputScript.h"
#include "app/Narrator.h"
#include "app/WindowedRun.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentReview.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

namespace Overhead {

namespace fs = std::filesystem;

namespace {

fs::path DefaultContentDir() {
#ifdef OVERHEAD_DEFAULT_CONTENT_DIR
    return OVERHEAD_DEFAULT_CONTENT_DIR;
#else
    return "content";
#endif
}

fs::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "overhead";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/overhead";
    return fs::current_path() / "overhead-data";
}

void PrintProblems(const std::vector<Engine::ContentProblem>& problems) {
    for (const Engine::ContentProblem& problem : problems) std::cerr << problem.ToString() << '\n';
    std::cerr << problems.size() << (problems.size() == 1 ? " content problem" : " content problems") << '\n';
}

// Loads the project and its assets, then checks every file and every designers' rule. Returns
// the problems; the runtime holds the loaded content when there are none.
std::vector<Engine::ContentProblem> LoadAndCheckContent(Engine::Runtime& runtime, Engine::ContentLoader& loader) {
    try {
        loader.LoadProject(runtime);
    } catch (const Engine::ContentError& error) {
        return error.Problems();
    }
    std::vector<Engine::ContentProblem> problems = loader.CheckScenesAndTemplates(runtime);
    if (!problems.empty()) return problems;
    Engine::ContentReview review(runtime, loader);
    for (const Engine::ContentRule& rule : GameContentRules()) rule(review);
    return review.Problems();
}

}  // namespace

int RunGame(const Options& options) {
    Engine::TypeRegistry registry;
    RegisterGameTypes(registry);
    Engine::ContentLoader loader(registry, options.contentDir.empty() ? DefaultContentDir() : fs::path(options.contentDir));
    Engine::Runtime runtime(options.seed);
    runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);

    // The content is checked before anything saved is opened, so bad content touches nothing.
    if (const auto problems = LoadAndCheckContent(runtime, loader); !problems.empty()) {
        PrintProblems(problems);
        return ExitContentErrors;
    }
    if (options.validateOnly) {
        std::cout << "Content is valid: " << runtime.BuildSceneCount() << " scenes.\n";
        return ExitDone;
    }
    const std::string startScene =
        options.scene.empty() ? runtime.Service<Engine::ProjectSettings>().BuildScenes.front() : options.scene;
    if (runtime.BuildIndexOf(startScene) < 0) {
        std::cerr << "overhead: --scene: '" << startScene << "' is not a scene of the build\n";
        return ExitBadArguments;
    }
    const EngineModules modules(runtime);
    Engine::Audio::Current().SetContentRoot(loader.Root());

    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        try {
            script = InputScript::Load(options.inputFile);
        } catch (const InputScriptError& error) {
            std::cerr << "overhead: " << error.what() << '\n';
            return ExitBadArguments;
        }
    }
    DebugKeyBinding::SetActiveForRun(options.debugKeys);

    Engine::Trace& trace = runtime.GetTrace();
    std::unique_ptr<Engine::SqlitePreferences> preferences;
    try {
        if (!options.traceFile.empty()) trace.OpenFile(options.traceFile);
        preferences = std::make_unique<Engine::SqlitePreferences>(options.dataDir.empty() ? DefaultDataDir()
                                                                                         : fs::path(options.dataDir));
    } catch (const std::exception& error) {
        // An unwritable trace file or data directory is a bad argument, not a crash.
        std::cerr << "overhead: " << error.what() << '\n';
        return ExitBadArguments;
    }
    if (options.narrate) trace.SetObserver(Narrate);
    Engine::Log::SetSink([&trace](Engine::LogLevel level, std::string_view message) {
        trace.Record("log", {{"level", level == Engine::LogLevel::Error     ? "error"
                                       : level == Engine::LogLevel::Warning ? "warning"
                                                                            : "info"},
                             {"message", message}});
    });

    if (auto warning = preferences->TakeStartupWarning()) std::cerr << "overhead: " << *warning << '\n';
    preferences->SetWriteObserver([&trace](std::string_view key, std::optional<int> value) {
        trace.Record("pref", {{"key", key}, {"value", value ? nlohmann::json(*value) : nlohmann::json()}});
    });
    runtime.SetPreferences(std::move(preferences));

    runtime.LoadScene(startScene, Engine::LoadMode::Single);
    Engine::Input& input = runtime.Service<Engine::Input>();
    const auto feed = [&](uint64_t frame) {
        if (script) script->Feed(frame, input);
    };
    int exitCode = ExitDone;
    bool windowed = false;
    if (!options.headless) {
        exitCode = RunWindowed(runtime, options, feed);
        windowed = exitCode != WindowedNoDisplay;
        if (!windowed) {
            std::cerr << "overhead: no display; running headless\n";
            exitCode = ExitDone;
        }
    }
    if (!windowed) {
        const int frames = options.frames.value_or(DefaultHeadlessFrames);
        for (int frame = 0; frame < frames; ++frame) {
            feed(runtime.Time().frameCount + 1);
            runtime.RunFrame();
        }
    }

    trace.Close();
    Engine::Log::SetSink(nullptr);
    return exitCode;
}

}  // namespace Overhead

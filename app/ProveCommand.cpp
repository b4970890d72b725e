#include "app/ProveCommand.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/CommandLine.h"
#include "app/DebugKeys.h"
#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "autoplay/Autoplayer.h"
#include "flow/level/LevelLoader.h"
#include "flow/level/LevelSystem.h"
#include "platform/audio/Audio.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"
#include "services/logging/LogController.h"

namespace Overhead {

namespace fs = std::filesystem;

namespace {

std::optional<int> LevelNumber(std::string_view text) {
    int value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

fs::path ContentDir(const Options& options) {
#ifdef OVERHEAD_DEFAULT_CONTENT_DIR
    return options.contentDir.empty() ? fs::path(OVERHEAD_DEFAULT_CONTENT_DIR) : fs::path(options.contentDir);
#else
    return options.contentDir.empty() ? fs::path("content") : fs::path(options.contentDir);
#endif
}

// The game's content loaded into a runtime of its own, as a run of the game loads it.
struct LoadedGame {
    Engine::TypeRegistry registry;
    std::unique_ptr<Engine::ContentLoader> loader;
    Engine::Runtime runtime;

    LoadedGame(const fs::path& content, uint64_t seed) : runtime(seed) {
        RegisterGameTypes(registry);
        loader = std::make_unique<Engine::ContentLoader>(registry, content);
        runtime.Service<Engine::TemplateLibrary>().SetLoader(loader.get());
    }

    const VornFramework::LevelSystem& Levels() {
        for (const auto* levelLoader : runtime.Assets().AllOfType<GameAssets::Scripts::LevelLoader>()) {
            if (levelLoader->levelSystem) return *levelLoader->levelSystem;
        }
        throw std::runtime_error("the content has no level loader with a level system");
    }
};

struct LevelProof {
    bool won = false;
    double seconds = 0.0;
    int kills = 0;
    int throws = 0;
    int finishHits = 0;  // finish enemies hit before the outcome, each counted once
    uint64_t frames = 0;
};

// Progress set to the level of global 0-based index `index`, as the level system saves it.
std::unique_ptr<Engine::Preferences> ProgressAt(const VornFramework::LevelSystem& levels, int index) {
    auto progress = std::make_unique<Engine::MemoryPreferences>();
    int chapter = 0;
    int level = index;
    while (chapter < static_cast<int>(levels.levels.size()) &&
           level >= static_cast<int>(levels.levels[static_cast<size_t>(chapter)].Levels().size())) {
        level -= static_cast<int>(levels.levels[static_cast<size_t>(chapter)].Levels().size());
        ++chapter;
    }
    progress->SetInt(VornFramework::LevelSystem::chapterKey, chapter);
    progress->SetInt(VornFramework::LevelSystem::levelKey, level);
    progress->SetInt(VornFramework::LevelSystem::virtualLevel, index);
    return progress;
}

LevelProof ProveLevel(const fs::path& content, uint64_t seed, int number) {
    LoadedGame game(content, seed);
    game.loader->LoadProject(game.runtime);
    Engine::Runtime& runtime = game.runtime;
    runtime.SetPreferences(ProgressAt(game.Levels(), number - 1));
    const EngineModules modules(runtime);
    Engine::Audio::Current().SetContentRoot(game.loader->Root());
    DebugKeyBinding::SetActiveForRun(false);

    LevelProof proof;
    std::optional<bool> outcome;
    int errors = 0;
    std::set<std::string> finishEnemiesHit;
    runtime.Trace().SetObserver([&](const nlohmann::ordered_json& line) {
        const std::string kind = line.value("kind", "");
        if (kind == "enemy_kill") ++proof.kills;
        if (kind == "throw") ++proof.throws;
        if (kind == "finish_enemy_hit" && !outcome) finishEnemiesHit.insert(line.value("enemy", ""));
        if (kind == "raise" && !outcome) {
            const std::string event = line.value("event", "");
            if (event == "GameWon" || event == "GameLost") {
                outcome = event == "GameWon";
                proof.seconds = line.value("time", 0.0);
            }
        }
        // Caught errors are the game's own faults; the table cannot show them.
        if (kind == "error" && ++errors <= 3) {
            std::cerr << "overhead: level " << number << ": error in " << line.value("where", "") << ": "
                      << line.value("message", "") << '\n';
        }
    });
    runtime.AddStartupHook(&VornFramework::LogController::SetupLogging);
    runtime.LoadScene(runtime.Service<Engine::ProjectSettings>().BuildScenes.front(), Engine::LoadMode::Single);

    Autoplay::Autoplayer bot(runtime);
    const auto frameLimit = static_cast<uint64_t>(LevelTimeLimit / Engine::Runtime::HeadlessFrameTime);
    while (!outcome && runtime.Time().frameCount < frameLimit) {
        bot.BeforeFrame();
        runtime.RunFrame();
    }
    proof.won = outcome.value_or(false);
    proof.finishHits = static_cast<int>(finishEnemiesHit.size());
    if (!outcome) proof.seconds = runtime.Time().time;
    proof.frames = runtime.Time().frameCount;
    return proof;
}

}  // namespace

std::optional<LevelRange> ParseLevelRange(std::string_view text) {
    const size_t dash = text.find('-');
    const auto first = LevelNumber(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : LevelNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return LevelRange{*first, *last};
}

int ProveLevels(const Options& options) {
    const fs::path content = ContentDir(options);
    int levelCount = 0;
    {
        LoadedGame game(content, options.seed);
        if (const auto problems = CheckGameContent(game.runtime, *game.loader); !problems.empty()) {
            for (const Engine::ContentProblem& problem : problems) std::cerr << problem.ToString() << '\n';
            return ExitContentErrors;
        }
        levelCount = game.Levels().TotalLevelCount();
    }
    LevelRange range{1, levelCount};
    if (!options.proveLevels.empty()) range = ParseLevelRange(options.proveLevels).value_or(LevelRange{0, 0});
    if (range.first < 1 || range.last > levelCount) {
        std::cerr << "overhead: prove --levels " << options.proveLevels << ": the content has levels 1 to " << levelCount
                  << '\n';
        return ExitBadArguments;
    }

    // The table is what prove says; the game's start-up log lines would only break it up.
    Engine::Log::SetEnabled(false);
    const auto started = std::chrono::steady_clock::now();
    std::printf("level  result      time  kills  throws  hits  frames\n");
    int won = 0;
    for (int level = range.first; level <= range.last; ++level) {
        const LevelProof proof = ProveLevel(content, options.seed, level);
        won += proof.won ? 1 : 0;
        std::printf("%5d  %-6s %7.2f s %6d %7d %5d %7llu\n", level, proof.won ? "won" : "lost", proof.seconds,
                    proof.kills, proof.throws, proof.finishHits,
                    static_cast<unsigned long long>(proof.frames));
        std::fflush(stdout);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    const int played = range.last - range.first + 1;
    std::printf("%d of %d levels won (%.1f s)\n", won, played, took.count());
    return won == played ? ExitDone : ExitLevelNotWon;
}

}  // namespace Overhead

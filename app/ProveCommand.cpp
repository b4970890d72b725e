/*
 * Plays levels headless with the bot, at one seed or a range of them, and prints a table of the
 * results. ProveLevels first loads the content to check it and count its levels, then turns the
 * options into a list of courses, where an empty entry stands for the bonus runner. Prove plays
 * one course at one seed in a runtime of its own and learns the outcome from the game's trace
 * lines. Its figures go straight into a row, or are gathered per course for medians and worst
 * times.
 */
#include "app/ProveCommand.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

// The bonus level the Main panel's "STACK RUN" button opens, proved after the levels; its row
// is labelled `RunnerLabel`, and its kills column counts the items brought to the finish.
constexpr std::string_view RunnerScene = "Runner";

// Digits alone are taken, so a sign or a space gives nullopt, as does a number too large for T,
// which from_chars reports as an error.
template <typename T>
std::optional<T> Digits(std::string_view text) {
    T value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "A-B" or "A" of whole numbers from `least`, A <= B.
template <typename T>
std::optional<std::pair<T, T>> Range(std::string_view text, T least) {
    // Without a dash the whole text is the first number and also the last: "7" gives 7 to 7. "3-"
    // fails on its empty second half, and "1-2-3" on the dash left in "2-3".
    const size_t dash = text.find('-');
    const auto first = Digits<T>(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : Digits<T>(text.substr(dash + 1));
    if (!first || !last || *first < least || *first > *last) return std::nullopt;
    return std::pair{*first, *last};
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
    // The order matters: the runtime's template library is given a plain pointer to the loader,
    // and the loader is built from the registry, so the runtime is declared last and destroyed
    // first.
    Engine::TypeRegistry registry;
    std::unique_ptr<Engine::ContentLoader> loader;
    Engine::Runtime runtime;

    LoadedGame(const fs::path& content, uint64_t seed) : runtime(seed) {
        RegisterGameTypes(registry);
        loader = std::make_unique<Engine::ContentLoader>(registry, content);
        runtime.Service<Engine::TemplateLibrary>().SetLoader(loader.get());
    }

    // Looks through the loaded assets, so the content has to be in the runtime before the call.
    // Loaders without a level system are passed over, and the first one that has it decides.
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
    int kills = 0;  // the runner's: the items it brought to the finish
    int throws = 0;
    int finishHits = 0;  // finish enemies hit before the outcome, each counted once
    uint64_t frames = 0;
};

// The middle value of one figure over runs (the lower of the two middle ones for an even count,
// so it is one a run really had).
template <typename T>
T Median(const std::vector<LevelProof>& runs, T LevelProof::* figure) {
    std::vector<T> values;
    values.reserve(runs.size());
    for (const LevelProof& run : runs) values.push_back(run.*figure);
    std::sort(values.begin(), values.end());
    // Four runs give index 1 and five give index 2. `runs` must not be empty, or the subtraction
    // would wrap round.
    return values[(values.size() - 1) / 2];
}

// The largest value, which is the worst for a time. It starts from the first run, so `runs` must
// not be empty here either.
template <typename T>
T Worst(const std::vector<LevelProof>& runs, T LevelProof::* figure) {
    T worst = runs.front().*figure;
    for (const LevelProof& run : runs) worst = std::max(worst, run.*figure);
    return worst;
}

// Plays level `number`, or with none the bonus runner scene, from a fresh start.
LevelProof Prove(const fs::path& content, uint64_t seed, std::optional<int> number) {
    LoadedGame game(content, seed);
    game.loader->LoadProject(game.runtime);
    Engine::Runtime& runtime = game.runtime;
    if (number) {
        // Level numbers start at 1 and progress indexes at 0. The store is set before the scene
        // loads, so that the game's own flow finds the level in it.
        runtime.SetPreferences(ProgressAt(game.Levels(), *number - 1));
    } else {
        runtime.SetPreferences(std::make_unique<Engine::MemoryPreferences>());
    }
    const EngineModules modules(runtime);
    Engine::Audio::Current().SetContentRoot(game.loader->Root());
    DebugKeyBinding::SetActiveForRun(false);

    LevelProof proof;
    std::optional<bool> outcome;
    int errors = 0;
    std::set<std::string> finishEnemiesHit;
    const std::string name = number ? "level " + std::to_string(*number) : std::string(RunnerScene);
    // Set before the scene loads, so that start-up lines are seen too. The first win or loss
    // settles the outcome and its time; later ones are ignored.
    runtime.Trace().SetObserver([&](const nlohmann::ordered_json& line) {
        const std::string kind = line.value("kind", "");
        if (kind == "enemy_kill" || kind == "runner_count") ++proof.kills;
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
            std::cerr << "overhead: " << name << ": error in " << line.value("where", "") << ": "
                      << line.value("message", "") << '\n';
        }
    });
    runtime.AddStartupHook(&VornFramework::LogController::SetupLogging);
    const auto& build = runtime.Service<Engine::ProjectSettings>().BuildScenes;
    runtime.LoadScene(number ? build.front() : std::string(RunnerScene), Engine::LoadMode::Single);

    Autoplay::Autoplayer bot(runtime);
    // The limit is game time turned into frames, so a slow machine does not make a level time out.
    const auto frameLimit = static_cast<uint64_t>(LevelTimeLimit / Engine::Runtime::HeadlessFrameTime);
    while (!outcome && runtime.Time().frameCount < frameLimit) {
        // The bot reads the scene the last frame left, and its input has to be in place before the
        // next frame runs.
        bot.BeforeFrame();
        runtime.RunFrame();
    }
    proof.won = outcome.value_or(false);
    proof.finishHits = static_cast<int>(finishEnemiesHit.size());
    // Running out of frames counts as a loss, with the game time reached as its time.
    if (!outcome) proof.seconds = runtime.Time().time;
    proof.frames = runtime.Time().frameCount;
    return proof;
}

}  // namespace

std::unique_ptr<Engine::Preferences> ProgressAt(const VornFramework::LevelSystem& levels, int index) {
    auto progress = std::make_unique<Engine::MemoryPreferences>();
    int chapter = 0;
    int level = index;
    // Walks the chapters, taking off each one's level count. With chapters of 10 and 8 levels,
    // index 12 becomes chapter 1, level 2. An index past the last level would end on a chapter
    // that does not exist, so ProveLevels checks the range before any level is played.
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

std::optional<LevelRange> ParseLevelRange(std::string_view text) {
    const auto range = Range<int>(text, 1);
    if (!range) return std::nullopt;
    return LevelRange{range->first, range->second};
}

std::optional<SeedRange> ParseSeedRange(std::string_view text) {
    const auto range = Range<uint64_t>(text, 0);
    if (!range) return std::nullopt;
    return SeedRange{range->first, range->second};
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
    // `--levels run` proves the bonus runner alone, so it can be proved beside the levels.
    const bool runnerOnly = options.proveLevels == RunnerLabel;
    LevelRange range{1, levelCount};
    if (!options.proveLevels.empty() && !runnerOnly) {
        // Text that is no range becomes 0 to 0, which the check below refuses, so a malformed
        // range and a missing level share one message.
        range = ParseLevelRange(options.proveLevels).value_or(LevelRange{0, 0});
    }
    if (range.first < 1 || range.last > levelCount) {
        std::cerr << "overhead: prove --levels " << options.proveLevels << ": the content has levels 1 to "
                  << levelCount << '\n';
        return ExitBadArguments;
    }

    // The levels asked for, and with all of them the bonus runner when the build has it.
    std::vector<std::optional<int>> courses;
    if (!runnerOnly) {
        for (int level = range.first; level <= range.last; ++level) courses.emplace_back(level);
    }
    // A build without the runner scene is an error only when the runner was asked for by name;
    // otherwise the levels are played without it.
    if (options.proveLevels.empty() || runnerOnly) {
        LoadedGame game(content, options.seed);
        game.loader->LoadProject(game.runtime);
        const auto& build = game.runtime.Service<Engine::ProjectSettings>().BuildScenes;
        if (std::find(build.begin(), build.end(), RunnerScene) != build.end()) {
            courses.emplace_back();
        } else if (runnerOnly) {
            std::cerr << "overhead: prove --levels run: the build has no " << RunnerScene << " scene\n";
            return ExitBadArguments;
        }
    }
    const auto label = [](const std::optional<int>& course) {
        return course ? std::to_string(*course) : std::string(RunnerLabel);
    };

    // The table is what prove says; the game's start-up log lines would only break it up.
    Engine::Log::SetEnabled(false);
    // Errors during a run are still told with the log off, since Prove writes them to std::cerr
    // itself.
    const auto started = std::chrono::steady_clock::now();
    const size_t played = courses.size();
    size_t won = 0;
    if (options.proveSeeds.empty()) {
        std::printf("level  result      time  kills  throws  hits  frames\n");
        for (const std::optional<int>& course : courses) {
            const LevelProof proof = Prove(content, options.seed, course);
            won += proof.won ? 1 : 0;
            std::printf("%5s  %-6s %7.2f s %6d %7d %5d %7llu\n", label(course).c_str(),
                        proof.won ? "won" : "lost", proof.seconds, proof.kills, proof.throws,
                        proof.finishHits, static_cast<unsigned long long>(proof.frames));
            // Flushed row by row, so each result shows as soon as its level is over, even when the
            // output is piped.
            std::fflush(stdout);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        std::printf("%zu of %zu levels won (%.1f s)\n", won, played, took.count());
        return won == played ? ExitDone : ExitLevelNotWon;
    }

    // Every seed in turn, so a lost level is told as soon as it is played; then one row a level.
    const std::optional<SeedRange> seeds = ParseSeedRange(options.proveSeeds);
    if (!seeds) {
        std::cerr << "overhead: prove --seeds " << options.proveSeeds << ": expected A-B or A\n";
        return ExitBadArguments;
    }
    std::vector<std::vector<LevelProof>> proofs(played);
    // There is no end condition here: the test at the bottom stops after the last seed without
    // stepping past it, so a range up to the largest uint64_t still ends. Range has made sure that
    // first is not above last.
    for (uint64_t seed = seeds->first;; ++seed) {
        for (size_t i = 0; i < played; ++i) {
            const LevelProof proof = Prove(content, seed, courses[i]);
            won += proof.won ? 1 : 0;
            if (!proof.won) {
                std::printf("%s %s lost at seed %llu (%.2f s, %d kills)\n", courses[i] ? "level" : "the",
                            label(courses[i]).c_str(), static_cast<unsigned long long>(seed), proof.seconds,
                            proof.kills);
                std::fflush(stdout);
            }
            proofs[i].push_back(proof);
        }
        if (seed == seeds->last) break;
    }
    std::printf("level    won  median time  worst time  median kills  median throws\n");
    for (size_t i = 0; i < played; ++i) {
        const std::vector<LevelProof>& runs = proofs[i];
        const auto count =
            std::count_if(runs.begin(), runs.end(), [](const LevelProof& proof) { return proof.won; });
        // Each figure is taken over the runs by itself, so the median time and the median kills of
        // a row may come from different seeds.
        std::printf("%5s %3lld/%-3zu %9.2f s %9.2f s %13d %14d\n", label(courses[i]).c_str(),
                    static_cast<long long>(count), runs.size(), Median(runs, &LevelProof::seconds),
                    Worst(runs, &LevelProof::seconds), Median(runs, &LevelProof::kills),
                    Median(runs, &LevelProof::throws));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    // Each course has as many runs as the first, one per seed: 11 courses at seeds 1-5 make 55.
    const size_t total = proofs.front().size() * played;
    std::printf("%zu of %zu levels won at seeds %s (%.1f s)\n", won, total, options.proveSeeds.c_str(),
                took.count());
    return won == total ? ExitDone : ExitLevelNotWon;
}

}  // namespace Overhead

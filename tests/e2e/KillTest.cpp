// Progress survives the game being killed at any moment: SIGKILL lands at seeded random moments
// of runs that change level every few frames, and every next start must find chapter, level and
// running number of one and the same step, and play that level; and of runs that buy upgrades,
// after which the coins spent must be what the saved levels cost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include "Harness.h"
#include "platform/prefs/Preferences.h"
#include "tests/support/CommittedPrefs.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

// Handed to posix_spawn so that the game inherits the environment of the test process.
extern char** environ;

namespace {

// The shipped progression: chapter sizes and the restart point after the last chapter.
struct Progression {
    // Number of levels in each chapter, in play order.
    std::vector<int> chapters;
    int restartChapter = 0;
    int restartLevel = 0;

    static Progression Shipped() {
        const json system =
            json::parse(std::ifstream(GameTest::ContentRoot() / "assets/levels/GameLevelSystem.json"));
        Progression progression;
        for (const json& chapter : system["fields"]["levels"])
            progression.chapters.push_back(static_cast<int>(chapter["levels"].size()));
        progression.restartChapter = system["fields"]["restartChapterIndex"];
        progression.restartLevel = system["fields"]["restartLevelIndex"];
        return progression;
    }

    // Chapter and level after `steps` wins from a fresh start.
    std::pair<int, int> After(int steps) const {
        int chapter = 0, level = 0;
        // Each win moves to the next level, then to the next chapter, and after the last one to
        // the restart point. With chapters of 3 and 2 levels and a restart at chapter 1, level 0,
        // three wins give (1, 0), four give (1, 1) and five give (1, 0) again.
        for (int i = 0; i < steps; ++i) {
            if (level < chapters[static_cast<size_t>(chapter)] - 1) {
                ++level;
            } else if (chapter < static_cast<int>(chapters.size()) - 1) {
                ++chapter;
                level = 0;
            } else {
                chapter = restartChapter;
                // Keeps the restart level inside its chapter if the content names one beyond the
                // end.
                level = std::min(restartLevel, chapters[static_cast<size_t>(chapter)] - 1);
            }
        }
        return {chapter, level};
    }

    // Counts the levels of all earlier chapters: with sizes 3 and 2, chapter 1 level 1 is index 4.
    int GlobalIndex(int chapter, int level) const {
        for (int c = 0; c < chapter; ++c) level += chapters[static_cast<size_t>(c)];
        return level;
    }
};

// Starts the game with `arguments`, its output discarded; returns its process id.
pid_t Start(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string binary = OVERHEAD_BINARY;
    argv.push_back(binary.data());
    // argv needs writable char pointers, so the strings are copied; the copies must live until
    // posix_spawn returns. No shell is involved, so the returned id is the game's own and SIGKILL
    // reaches it directly.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

}  // namespace

// One shard of kills: a chain of trials in a sandbox of its own, each killing a run started
// from the progress the last one left and checking the start after it. Shards share nothing, so
// ctest runs them side by side; each has its own seed, so together they land kills at as many
// different moments as one long chain would.
class KillShard : public ::testing::TestWithParam<int> {
public:
    static constexpr int Shards = 10;
    static constexpr int TrialsPerShard = 5;

protected:
    // Kills a run of `play` (the data directory added) at `TrialsPerShard` seeded random moments
    // of the time a whole run takes on this machine and build, and after each kill runs `check`
    // on five frames of the next start. The first kill lands in start-up (the time a one-frame
    // run takes), where the start saves the step it found; the others land in the last three
    // quarters of play, and most of those must find new progress at the next start, or the
    // shard shows nothing.
    void KillAndRestart(const std::vector<std::string>& play,
                        const std::function<void(const E2E::Run&)>& check) {
        std::vector<std::string> arguments = play;
        arguments.insert(arguments.end(), {"--data-dir", sandbox.DataDir().string()});
        std::vector<std::string> oneFrame = arguments;
        const auto frames = std::ranges::find(oneFrame, "--frames");
        ASSERT_TRUE(frames != oneFrame.end() && frames + 1 != oneFrame.end()) << "play names its --frames";
        frames[1] = "1";
        std::chrono::microseconds startUp{}, runTime{};
        TimeARun(oneFrame, startUp);
        TimeARun(arguments, runTime);
        if (HasFatalFailure()) return;
        startUp = std::clamp(startUp, runTime / 10, runTime);

        std::mt19937 random(static_cast<std::mt19937::result_type>(20261224 + GetParam()));
        std::uniform_int_distribution<long> inStartUp(runTime.count() / 20, startUp.count());
        // A start-up slowed by a busy machine must not swallow the kills meant for play.
        const auto playAfterStartUp = startUp + (runTime - startUp) / 4;
        std::uniform_int_distribution<long> inPlay(playAfterStartUp.count(), runTime.count());
        int advanced = 0;
        std::string lastProgress;
        for (int trial = 0; trial < TrialsPerShard; ++trial) {
            SCOPED_TRACE("trial " + std::to_string(trial));
            const pid_t pid = Start(arguments);
            if (pid <= 0) {
                ADD_FAILURE() << "could not start " << OVERHEAD_BINARY;
                break;
            }
            std::this_thread::sleep_for(
                std::chrono::microseconds(trial == 0 ? inStartUp(random) : inPlay(random)));
            kill(pid, SIGKILL);
            int status = 0;
            EXPECT_EQ(waitpid(pid, &status, 0), pid);

            const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "5"});
            EXPECT_EQ(next.exitCode, 0) << next.output;
            EXPECT_TRUE(next.Find("warning").empty()) << next.traceText;
            check(next);
            const std::string progress = nlohmann::json(next.Find("pref")).dump();
            if (trial > 0) advanced += progress != lastProgress;
            lastProgress = progress;
        }
        std::cout << "kill trials " << TrialsPerShard << ", kills in play that found new progress "
                  << advanced << '\n';
        EXPECT_GT(advanced * 2, TrialsPerShard - 1) << "most kills in play must land after level changes";
    }

    static void TimeARun(const std::vector<std::string>& arguments, std::chrono::microseconds& runTime) {
        const auto begin = std::chrono::steady_clock::now();
        const pid_t reference = Start(arguments);
        ASSERT_GT(reference, 0);
        int status = 0;
        ASSERT_EQ(waitpid(reference, &status, 0), reference);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        runTime =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    }

    const Progression progression = Progression::Shipped();
    E2E::Sandbox sandbox;
};

INSTANTIATE_TEST_SUITE_P(Kill, KillShard, ::testing::Range(0, KillShard::Shards),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Shard" + std::to_string(info.param);
                         });

TEST_P(KillShard, EveryStartAfterASigkillFindsOneWholeStepAndPlaysIt) {
    // A level won and continued every 30 frames: the run is mostly level changes.
    std::vector<json> actions;
    int frame = 5;
    for (int level = 0; level < 24; ++level, frame += 30) {
        actions.insert(actions.end(), {E2E::Tap(frame), E2E::Release(frame + 1), E2E::Key(frame + 2, "F1"),
                                       E2E::Click(frame + 3, "Canvas/SuccessPanel"),
                                       E2E::Click(frame + 4, "Canvas/SuccessPanel/ContinueButton")});
    }
    const std::vector<std::string> play{"--headless", "--debug-keys",
                                        "--frames",   std::to_string(frame),
                                        "--input",    sandbox.WriteInput("levels.jsonl", actions).string()};

    KillAndRestart(play, [&](const E2E::Run& next) {
        auto saved = [&](const char* key) {
            const auto writes = next.Find("pref", {{"key", key}});
            return writes.empty() ? -1 : writes.front()["value"].get<int>();
        };
        const int chapter = saved("chapter"), level = saved("level"), running = saved("virtualLevel");
        ASSERT_GE(running, 0) << next.traceText;
        EXPECT_EQ(progression.After(running), std::pair(chapter, level))
            << "saved chapter " << chapter << ", level " << level << " with running number " << running;
        const std::string scene = "Level" + std::to_string(progression.GlobalIndex(chapter, level) + 1);
        EXPECT_EQ(next.Find("scene_load", {{"scene", scene}}).size(), 1u) << next.traceText;
        EXPECT_EQ(next.Find("raise", {{"event", "LevelLoaded"}}).size(), 1u) << "the start resumes";
    });
}

namespace {

// The shipped upgrades' price lists, by preference key.
std::map<std::string, std::vector<int>> ShippedPrices() {
    const json config =
        json::parse(std::ifstream(GameTest::ContentRoot() / "assets/economy/UpgradeConfig.json"));
    return {{"_speed_upgrade_level", config["fields"]["coinRequiredSpeed"]},
            {"_power_upgrade_level", config["fields"]["coinRequiredPower"]},
            {"_income_upgrade_level", config["fields"]["coinRequiredIncome"]}};
}

// Shards of purchase kills, as of the level-change kills: each times the purchases itself and
// kills its runs in a sandbox and with a seed of its own, so ctest runs them side by side.
class PurchaseKillShard : public ::testing::TestWithParam<int> {
public:
    static constexpr int Shards = 6;
    static constexpr int TrialsPerShard = 5;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Kill, PurchaseKillShard, ::testing::Range(0, PurchaseKillShard::Shards),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Shard" + std::to_string(info.param);
                         });

TEST_P(PurchaseKillShard, APurchaseKilledAtAnyMomentKeepsTheCoinsOrTheUpgrade) {
    constexpr int Trials = TrialsPerShard;
    constexpr int Balance = 100000;
    const auto prices = ShippedPrices();
    E2E::Sandbox sandbox;

    // Every upgrade bought up to its last level, one click every few frames.
    std::vector<json> actions;
    int frame = 3;
    for (int round = 0; round < 4; ++round) {
        for (const char* button : {"Speed", "Power", "Income"}) {
            const std::string path = std::string("Canvas/MainPanel/Upgrades/") + button;
            actions.push_back(E2E::Click(frame, path.c_str()));
            frame += 3;
        }
    }
    const std::vector<std::string> play{"--headless",
                                        "--frames",
                                        std::to_string(frame + 2),
                                        "--input",
                                        sandbox.WriteInput("buy.jsonl", actions).string(),
                                        "--data-dir",
                                        sandbox.DataDir().string()};
    auto freshStore = [&] {
        fs::remove_all(sandbox.DataDir());
        Engine::SqlitePreferences(sandbox.DataDir()).SetInt("currency", Balance);
    };
    const fs::path saved = sandbox.DataDir() / "prefs.sqlite3";
    auto savedBalance = [&] { return GameTest::CommittedPref(saved, "currency").value_or(Balance); };
    // The coins the saved levels cost, and how many purchases they are; `levelOf` reads a level.
    auto costOf = [&](const auto& levelOf) {
        std::pair<int, int> spentAndBought;
        for (const auto& [key, list] : prices) {
            for (int level = 1; level < levelOf(key); ++level) {
                spentAndBought.first += list[static_cast<size_t>(level - 1)];
                ++spentAndBought.second;
            }
        }
        return spentAndBought;
    };
    auto cost = [&](const Engine::Preferences& store) {
        return costOf([&](const std::string& key) { return store.GetInt(key, 1); });
    };
    // Beside a running game: read without opening a store, which would take the game's folder.
    auto committedCost = [&] {
        return costOf(
            [&](const std::string& key) { return GameTest::CommittedPref(saved, key.c_str()).value_or(1); });
    };
    // Starts a run and returns once its first purchase is on disk, so that the kills land among the
    // purchases rather than in the start-up.
    auto startBuying = [&] {
        const pid_t pid = Start(play);
        int status = 0;
        while (pid > 0 && savedBalance() == Balance && waitpid(pid, &status, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pid;
    };

    freshStore();
    const pid_t reference = startBuying();
    ASSERT_GT(reference, 0);
    // The kills are drawn from the time the purchases take, first to last; on a busier machine
    // they take longer, so the kills land earlier among them, never after them.
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    while (committedCost().second < 12 && waitpid(reference, &status, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto buyTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    if (waitpid(reference, &status, WNOHANG) == 0) {
        ASSERT_EQ(waitpid(reference, &status, 0), reference);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const int allPurchases = cost(Engine::SqlitePreferences(sandbox.DataDir())).second;
    ASSERT_EQ(allPurchases, 12) << "the script buys every level of every upgrade";

    std::mt19937 random(static_cast<std::mt19937::result_type>(20270103 + GetParam()));
    // A run may buy faster than the reference did (the machine's load changes under the test): a
    // kill that lands after the last purchase proves nothing, so the kills are drawn from a
    // shorter span after each such run, and the shard goes on until it has its trials among the
    // purchases, within a bound.
    long span = buyTime.count();
    int lost = 0, midway = 0, kills = 0;
    for (; midway < Trials && kills < 3 * Trials; ++kills) {
        SCOPED_TRACE("kill " + std::to_string(kills));
        freshStore();
        const pid_t pid = startBuying();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random)));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "2"});
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_TRUE(next.Find("warning").empty()) << next.traceText;
        const Engine::SqlitePreferences store(sandbox.DataDir());
        const auto [spent, bought] = cost(store);
        const int balance = store.GetInt("currency");
        if (Balance - balance != spent) {
            ++lost;
            ADD_FAILURE() << "balance " << balance << " after " << bought << " purchases costing " << spent;
        }
        if (bought > 0 && bought < allPurchases) {
            ++midway;
        } else {
            span = span * 3 / 4;
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(midway, Trials) << "the kills must land among the purchases, or the test shows nothing";
    RecordProperty("purchase_kills", kills);
    RecordProperty("purchases_lost", lost);
    std::cout << "purchase kills " << kills << ", coins lost in " << lost << ", kills among the purchases "
              << midway << '\n';
}

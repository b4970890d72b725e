// Progress survives the game being killed at any moment: SIGKILL lands at seeded random moments
// of runs that change level every few frames, and every next start must find chapter, level and
// running number of one and the same step, and play that level; and of runs that buy upgrades,
// after which the coins spent must be what the saved levels cost.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "Harness.h"
#include "platform/prefs/Preferences.h"

using nlohmann::json;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// The shipped progression: chapter sizes and the restart point after the last chapter.
struct Progression {
    std::vector<int> chapters;
    int restartChapter = 0;
    int restartLevel = 0;

    static Progression Shipped() {
        const json system = json::parse(std::ifstream(fs::path(OVERHEAD_CONTENT) / "assets/levels/GameLevelSystem.json"));
        Progression progression;
        for (const json& chapter : system["fields"]["levels"]) progression.chapters.push_back(static_cast<int>(chapter["levels"].size()));
        progression.restartChapter = system["fields"]["restartChapterIndex"];
        progression.restartLevel = system["fields"]["restartLevelIndex"];
        return progression;
    }

    // Chapter and level after `steps` wins from a fresh start.
    std::pair<int, int> After(int steps) const {
        int chapter = 0, level = 0;
        for (int i = 0; i < steps; ++i) {
            if (level < chapters[static_cast<size_t>(chapter)] - 1) {
                ++level;
            } else if (chapter < static_cast<int>(chapters.size()) - 1) {
                ++chapter;
                level = 0;
            } else {
                chapter = restartChapter;
                level = std::min(restartLevel, chapters[static_cast<size_t>(chapter)] - 1);
            }
        }
        return {chapter, level};
    }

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

TEST(Kill, EveryStartAfterASigkillFindsOneWholeStepAndPlaysIt) {
    constexpr int Trials = 50;
    const Progression progression = Progression::Shipped();
    E2E::Sandbox sandbox;

    // A level won and continued every 30 frames: the run is mostly level changes.
    std::vector<json> actions;
    int frame = 5;
    for (int level = 0; level < 24; ++level, frame += 30) {
        actions.insert(actions.end(), {E2E::Tap(frame), E2E::Release(frame + 1), E2E::Key(frame + 2, "F1"),
                                       E2E::Click(frame + 4, "Canvas/SuccessPanel/ContinueButton")});
    }
    const std::vector<std::string> play{"--headless", "--debug-keys", "--frames", std::to_string(frame), "--input",
                                        sandbox.WriteInput("levels.jsonl", actions).string(), "--data-dir",
                                        sandbox.DataDir().string()};

    // Kills are spread over the time a whole run takes on this machine and build.
    const auto begin = std::chrono::steady_clock::now();
    const pid_t reference = Start(play);
    ASSERT_GT(reference, 0);
    int status = 0;
    ASSERT_EQ(waitpid(reference, &status, 0), reference);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);

    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delay(runTime.count() / 20, runTime.count());
    int mixed = 0, lastRunning = -1, advanced = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const pid_t pid = Start(play);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "5"});
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_TRUE(next.Find("warning").empty()) << next.traceText;
        auto saved = [&](const char* key) {
            const auto writes = next.Find("pref", {{"key", key}});
            return writes.empty() ? -1 : writes.front()["value"].get<int>();
        };
        const int chapter = saved("chapter"), level = saved("level"), running = saved("virtualLevel");
        ASSERT_GE(running, 0) << next.traceText;
        if (progression.After(running) != std::pair(chapter, level)) {
            ++mixed;
            ADD_FAILURE() << "saved chapter " << chapter << ", level " << level << " with running number " << running;
        }
        advanced += running != lastRunning;
        lastRunning = running;
        const std::string scene = "Level" + std::to_string(progression.GlobalIndex(chapter, level) + 1);
        EXPECT_EQ(next.Find("scene_load", {{"scene", scene}}).size(), 1u) << next.traceText;
        EXPECT_EQ(next.Find("raise", {{"event", "LevelLoaded"}}).size(), 1u) << "the start resumes";
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(advanced, Trials / 2) << "most kills must land after level changes, or the test shows nothing";
    RecordProperty("kill_trials", Trials);
    RecordProperty("mixed_states", mixed);
    RecordProperty("final_running_number", lastRunning);
    std::cout << "kill trials " << Trials << ", mixed states " << mixed << ", trials after new progress " << advanced
              << ", running number reached " << lastRunning << '\n';
}

namespace {

// The shipped upgrades' price lists, by preference key.
std::map<std::string, std::vector<int>> ShippedPrices() {
    const json config = json::parse(std::ifstream(fs::path(OVERHEAD_CONTENT) / "assets/economy/UpgradeConfig.json"));
    return {{"_speed_upgrade_level", config["fields"]["coinRequiredSpeed"]},
            {"_power_upgrade_level", config["fields"]["coinRequiredPower"]},
            {"_income_upgrade_level", config["fields"]["coinRequiredIncome"]}};
}

}  // namespace

TEST(Kill, APurchaseKilledAtAnyMomentKeepsTheCoinsOrTheUpgrade) {
    constexpr int Trials = 30;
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
    const std::vector<std::string> play{"--headless", "--frames", std::to_string(frame + 2), "--input",
                                        sandbox.WriteInput("buy.jsonl", actions).string(), "--data-dir",
                                        sandbox.DataDir().string()};
    auto freshStore = [&] {
        fs::remove_all(sandbox.DataDir());
        Engine::SqlitePreferences(sandbox.DataDir()).SetInt("currency", Balance);
    };
    // Read beside the running game without opening a store, which would hold the folder.
    auto savedBalance = [&] {
        sqlite3* db = nullptr;
        int balance = Balance;
        const std::string file = (sandbox.DataDir() / "prefs.sqlite3").string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'currency'", -1, &select, nullptr);
            if (select && sqlite3_step(select) == SQLITE_ROW) balance = sqlite3_column_int(select, 0);
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        return balance;
    };
    // The coins a store's levels cost, and how many purchases they are.
    auto cost = [&](const Engine::Preferences& store) {
        std::pair<int, int> spentAndBought;
        for (const auto& [key, list] : prices) {
            for (int level = 1; level < store.GetInt(key, 1); ++level) {
                spentAndBought.first += list[static_cast<size_t>(level - 1)];
                ++spentAndBought.second;
            }
        }
        return spentAndBought;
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
    const auto begin = std::chrono::steady_clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(reference, &status, 0), reference);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto buyTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    const int allPurchases = cost(Engine::SqlitePreferences(sandbox.DataDir())).second;
    ASSERT_EQ(allPurchases, 12) << "the script buys every level of every upgrade";

    std::mt19937 random(20270103);
    // The run ends a few frames after its last purchase; its exit takes the rest of the time.
    std::uniform_int_distribution<long> delay(0, buyTime.count() / 2);
    int lost = 0, midway = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        freshStore();
        const pid_t pid = startBuying();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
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
        midway += bought > 0 && bought < allPurchases;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_GT(midway, Trials / 2) << "most kills must land among the purchases, or the test shows nothing";
    RecordProperty("purchase_kill_trials", Trials);
    RecordProperty("purchases_lost", lost);
    std::cout << "purchase kill trials " << Trials << ", coins lost in " << lost << ", kills among the purchases "
              << midway << '\n';
}

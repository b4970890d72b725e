// Saved progress through the real executable: damage found at start-up is set aside, a store that
// cannot be written plays on in memory and says so once (exit 4), a save that fails mid-run leaves
// the file at its last whole step, and saves outlive the levels of the content changing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "Harness.h"
#include "platform/prefs/Preferences.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* SaveProblemLabel = "Canvas/SaveProblem";

// Input that wins and continues `levels` levels in a row, 80 frames each; returns the frames to run.
int WinLevels(int levels, std::vector<json>& actions) {
    int frame = 10;
    for (int level = 0; level < levels; ++level) {
        actions.insert(actions.end(), {E2E::Tap(frame), E2E::Release(frame + 1), E2E::Key(frame + 10, "F1"),
                                       E2E::Click(frame + 19, "Canvas/SuccessPanel"),
                                       E2E::Click(frame + 20, "Canvas/SuccessPanel/ContinueButton")});
        frame += 80;
    }
    return frame;
}

E2E::Run PlayLevels(const E2E::Sandbox& sandbox, int levels, std::vector<std::string> extra = {},
                    const std::string& wrapper = "") {
    std::vector<json> actions;
    const int frames = WinLevels(levels, actions);
    std::vector<std::string> arguments{"--headless", "--debug-keys",
                                       "--frames",   std::to_string(frames),
                                       "--input",    sandbox.WriteInput("win.jsonl", actions).string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return sandbox.Overhead(arguments, true, wrapper);
}

std::vector<std::string> LevelScenes(const E2E::Run& run) {
    std::vector<std::string> scenes;
    for (const json& line : run.Find("scene_load", {{"mode", "additive"}})) scenes.push_back(line["scene"]);
    return scenes;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The one warning a run gave about its saved data: traced once, printed once, naming the file.
void ExpectOneSaveWarning(const E2E::Run& run, const fs::path& file) {
    const auto warnings = run.Find("warning");
    ASSERT_EQ(warnings.size(), 1u) << run.traceText;
    const std::string message = warnings[0]["message"];
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_EQ(Occurrences(run.output, message), 1u) << run.output;
}

bool NamespacesWork() { return std::system("unshare -rm true >/dev/null 2>&1") == 0; }

// A wrapper that runs the game in a private mount namespace: `setup` prepares the data folder
// ($DATA) first, `after` runs once the game has ended, and the game's exit code is kept.
std::string InNamespace(const E2E::Sandbox& sandbox, const std::string& setup,
                        const std::string& after = "true") {
    const std::string script = "DATA=" + E2E::Quote(sandbox.DataDir().string()) + "; " + setup +
                               " && \"$0\" \"$@\"; code=$?; " + after + "; exit $code";
    return "unshare -rm sh -c " + E2E::Quote(script);
}

}  // namespace

struct Damage {
    const char* name;
    const char* path;
    std::function<void(const fs::path&)> make;
    const char* resumesAt;  // the level scene the damaged start loads
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedSave : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, IsSetAsideWithOneWarningAndTheGamePlaysAndSavesAgain) {
    E2E::Sandbox sandbox;
    ASSERT_EQ(PlayLevels(sandbox, 1).exitCode, 0);
    const fs::path damaged = sandbox.DataDir() / GetParam().path;
    fs::remove(damaged);
    GetParam().make(damaged);

    const E2E::Run run = PlayLevels(sandbox, 1);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectOneSaveWarning(run, damaged);
    EXPECT_TRUE(run.Find("label", {{"object", SaveProblemLabel}}).empty())
        << "the damage was set aside, so progress is saved and the notice stays empty";
    ASSERT_GE(LevelScenes(run).size(), 2u);
    EXPECT_EQ(LevelScenes(run)[0], GetParam().resumesAt);

    const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "5"});
    EXPECT_TRUE(next.Find("warning").empty()) << next.traceText;
    EXPECT_EQ(LevelScenes(next), std::vector<std::string>{LevelScenes(run)[1]})
        << "the damaged run's progress was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DamagedSave,
    testing::Values(Damage{"NotADatabase", "prefs.sqlite3",
                           [](const fs::path& p) { std::ofstream(p) << std::string(4096, 'x'); }, "Level1"},
                    Damage{"DirectoryForTheFile", "prefs.sqlite3",
                           [](const fs::path& p) { fs::create_directory(p); }, "Level1"},
                    Damage{"FifoForTheFile", "prefs.sqlite3",
                           [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "Level1"},
                    Damage{"DanglingLinkForTheFile", "prefs.sqlite3",
                           [](const fs::path& p) { fs::create_symlink(p.parent_path() / "moved-away", p); },
                           "Level1"},
                    Damage{"DirectoryForTheWal", "prefs.sqlite3-wal",
                           [](const fs::path& p) { fs::create_directory(p); }, "Level2"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

struct Unwritable {
    const char* name;
    const char* setup;  // shell, run in a private mount namespace, $DATA holding a save at Level2
    const char* resumesAt;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) { *out << unwritable.name; }

class UnwritableSave : public testing::TestWithParam<Unwritable> {};

TEST_P(UnwritableSave, PlaysOnInMemorySayingSoOnceAndExitsFour) {
    if (!NamespacesWork())
        GTEST_SKIP() << "needs unshare -rm (user and mount namespaces) for a read-only or full disk";
    E2E::Sandbox sandbox;
    ASSERT_EQ(PlayLevels(sandbox, 1).exitCode, 0);
    const fs::path file = sandbox.DataDir() / "prefs.sqlite3";

    const E2E::Run run = PlayLevels(sandbox, 1, {}, InNamespace(sandbox, GetParam().setup));
    EXPECT_EQ(run.exitCode, 4) << run.output;
    ExpectOneSaveWarning(run, file);
    const auto notices = run.Find("label", {{"object", SaveProblemLabel}});
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front()["text"].get<std::string>().find("prefs.sqlite3"), std::string::npos);
    EXPECT_EQ(LevelScenes(run).front(), GetParam().resumesAt);
    EXPECT_EQ(LevelScenes(run).size(), 2u) << "the game plays on to the next level in memory";

    const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "5"});
    EXPECT_EQ(LevelScenes(next), std::vector<std::string>{"Level2"}) << "the file kept its last save";
}

INSTANTIATE_TEST_SUITE_P(
    Saves, UnwritableSave,
    testing::Values(
        Unwritable{"ReadOnlyFolder", "mount --bind \"$DATA\" \"$DATA\" && mount -o remount,bind,ro \"$DATA\"",
                   "Level2"},
        Unwritable{"ReadOnlyFile",
                   "mount --bind \"$DATA/prefs.sqlite3\" \"$DATA/prefs.sqlite3\" && mount -o "
                   "remount,bind,ro \"$DATA/prefs.sqlite3\"",
                   "Level2"},
        // The save is on a full disk: the game can read it but not open it for writing.
        Unwritable{
            "FullDisk",
            "cp \"$DATA/prefs.sqlite3\" \"$DATA.save\" && mount -t tmpfs -o size=256k tmpfs \"$DATA\" && "
            "cp \"$DATA.save\" \"$DATA/prefs.sqlite3\" && "
            "{ head -c 1048576 /dev/zero > \"$DATA/fill\" 2>/dev/null; true; }",
            "Level2"}),
    [](const testing::TestParamInfo<Unwritable>& info) { return std::string(info.param.name); });

TEST(Saves, ASaveThatFailsMidRunIsToldAndTheNextStartPlaysTheLastSavedStep) {
    if (!NamespacesWork()) GTEST_SKIP() << "needs unshare -rm (user and mount namespaces) for a full disk";
    E2E::Sandbox sandbox;
    ASSERT_EQ(PlayLevels(sandbox, 1).exitCode, 0);
    const fs::path file = sandbox.DataDir() / "prefs.sqlite3";
    const fs::path kept = sandbox.Dir() / "kept";
    fs::create_directories(kept);
    // The disk keeps room for SQLite's 32 KiB shared-memory index, so the save opens, but not for
    // the WAL frame of the next commit.
    const std::string setup =
        "cp \"$DATA/prefs.sqlite3\" " + E2E::Quote(kept.string()) +
        "/ && mount -t tmpfs -o size=1m tmpfs \"$DATA\" && cp " +
        E2E::Quote((kept / "prefs.sqlite3").string()) +
        " \"$DATA/\" && fallocate -l $(( $(stat -f -c '%a*%S' \"$DATA\") - 36864 )) \"$DATA/fill\"";
    const std::string after = "rm -f \"$DATA/fill\" " + E2E::Quote((kept / "prefs.sqlite3").string()) +
                              " && cp -a \"$DATA/.\" " + E2E::Quote(kept.string());
    const E2E::Run run = PlayLevels(sandbox, 2, {}, InNamespace(sandbox, setup, after));

    EXPECT_EQ(run.exitCode, 4) << run.output;
    ExpectOneSaveWarning(run, file);
    // The first save to fail is the win's coins; the continue step after it must still move
    // memory on as a whole.
    const int warned = run.IndexOf("warning");
    ASSERT_GE(warned, 0);
    EXPECT_GT(run.IndexOf("pref", {{"key", "virtualLevel"}, {"value", 2}}), warned)
        << "the level step comes after it";
    EXPECT_GE(run.IndexOf("label", {{"object", SaveProblemLabel}}, warned), 0)
        << "and the player is shown it";
    EXPECT_EQ(LevelScenes(run), (std::vector<std::string>{"Level2", "Level3", "Level4"}));
    EXPECT_GE(run.IndexOf("label", {{"text", "Level 3"}}, warned), 0) << "memory holds the whole new step";

    const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "30", "--data-dir", kept.string(),
                                            "--trace", (sandbox.Dir() / "trace.jsonl").string(), "--input",
                                            sandbox.WriteInput("tap.jsonl", {E2E::Tap(10)}).string()},
                                           false);
    EXPECT_EQ(next.exitCode, 0) << next.output << next.traceText;
    EXPECT_EQ(LevelScenes(next), std::vector<std::string>{"Level2"});
    EXPECT_FALSE(next.Find("label", {{"text", "Level 2"}}).empty())
        << "the level and its number from one step";
}

// The shipped content with its levels regrouped into `chapters` (level numbers); the build and
// the files keep only the levels they name, each at its own build position.
fs::path Regrouped(const E2E::Sandbox& sandbox, const std::string& name,
                   const std::vector<std::vector<int>>& chapters) {
    const fs::path content = sandbox.Dir() / name;
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    json project = json::parse(std::ifstream(content / "project.json"));
    json system = json::parse(std::ifstream(content / "assets/levels/GameLevelSystem.json"));
    std::set<std::string> kept;
    json groups = json::array();
    for (const auto& numbers : chapters) {
        json levels = json::array();
        for (int n : numbers) {
            kept.insert("Level" + std::to_string(n));
            levels.push_back("assets/levels/Level" + std::to_string(n));
        }
        groups.push_back({{"levels", levels}});
    }
    json scenes = json::array();
    for (const std::string scene : project["buildScenes"]) {
        if (!scene.starts_with("Level") || kept.contains(scene)) {
            scenes.push_back(scene);
        } else {
            fs::remove(content / ("scenes/" + scene + ".json"));
            fs::remove(content / ("assets/levels/" + scene + ".json"));
        }
    }
    project["buildScenes"] = scenes;
    system["fields"]["levels"] = groups;
    std::ofstream(content / "project.json") << project.dump(2);
    std::ofstream(content / "assets/levels/GameLevelSystem.json") << system.dump(2);
    return content;
}

// An earlier version's five levels in chapters of three and two.
fs::path FiveLevels(const E2E::Sandbox& sandbox) { return Regrouped(sandbox, "five", {{1, 2, 3}, {4, 5}}); }

TEST(Saves, OutliveTheLevelsGrowingFromFiveToTwelveAndBack) {
    E2E::Sandbox sandbox;
    const fs::path five = FiveLevels(sandbox);
    // The same first five levels, then chapters of four and three.
    const fs::path grown = Regrouped(sandbox, "grown", {{1, 2, 3}, {4, 5}, {6, 7, 8, 9}, {10, 11, 12}});
    ASSERT_EQ(sandbox.Overhead({"validate", "--content", five.string()}, false).exitCode, 0);
    ASSERT_EQ(sandbox.Overhead({"validate", "--content", grown.string()}, false).exitCode, 0);

    // Four levels won with five levels stand on Level5, the last level of chapter 1.
    ASSERT_EQ(PlayLevels(sandbox, 4, {"--content", five.string()}).exitCode, 0);
    const E2E::Run bigger = PlayLevels(sandbox, 7, {"--content", grown.string()});
    EXPECT_EQ(bigger.exitCode, 0) << bigger.output;
    EXPECT_TRUE(bigger.Find("log", {{"level", "warning"}}).empty()) << bigger.traceText;
    const std::vector<std::string> played = LevelScenes(bigger);
    ASSERT_EQ(played.size(), 8u);
    EXPECT_EQ(played.front(), "Level5") << "the save names the same level in the grown content";
    EXPECT_EQ(played.back(), "Level12");
    EXPECT_FALSE(bigger.Find("label", {{"text", "Level 11"}}).empty());

    // Back to five levels with a save on chapter 3, level 2: the position has no level there.
    const E2E::Run smaller =
        sandbox.Overhead({"--headless", "--frames", "30", "--content", five.string(), "--input",
                          sandbox.WriteInput("tap.jsonl", {E2E::Tap(10)}).string()});
    EXPECT_EQ(smaller.exitCode, 0) << smaller.output;
    EXPECT_EQ(smaller.Find("log", {{"level", "warning"}}).size(), 1u) << smaller.traceText;
    EXPECT_EQ(LevelScenes(smaller), std::vector<std::string>{"Level5"});
    EXPECT_EQ(smaller.Find("raise", {{"event", "LevelLoaded"}}).size(), 1u) << "the game starts";
    EXPECT_FALSE(smaller.Find("label", {{"text", "Level 12"}}).empty());

    const E2E::Run again = sandbox.Overhead({"--headless", "--frames", "5", "--content", grown.string()});
    EXPECT_EQ(LevelScenes(again), std::vector<std::string>{"Level12"}) << "the full save was kept";
}

TEST(Saves, AMixedStepLeftOnDiskByAnEarlierVersionStartsPlayable) {
    // Chapter 1 written by the move from (0, 2) to (1, 0), the level and running number not yet:
    // read in order, that names level 2 of a chapter of two levels.
    E2E::Sandbox sandbox;
    {
        Engine::SqlitePreferences save(sandbox.DataDir());
        save.SetInt("chapter", 1);
        save.SetInt("level", 2);
        save.SetInt("virtualLevel", 2);
    }
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--frames", "30", "--content", FiveLevels(sandbox).string(),
                          "--input", sandbox.WriteInput("tap.jsonl", {E2E::Tap(10)}).string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LevelScenes(run), std::vector<std::string>{"Level5"});
    EXPECT_EQ(run.Find("raise", {{"event", "LevelLoaded"}}).size(), 1u) << run.traceText;
    EXPECT_EQ(run.Find("log", {{"level", "warning"}}).size(), 1u) << run.traceText;
    EXPECT_FALSE(run.Find("label", {{"text", "Level 3"}}).empty());
    EXPECT_TRUE(run.Find("error").empty()) << run.traceText;
}

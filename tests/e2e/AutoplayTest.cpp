// The player bot through the real executable: `--autoplay` plays Level1 to a win from the player's
// own input the same way every run, and `overhead prove` plays every shipped level with it from a
// fresh start, tables the results and fails when one is not won.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "Harness.h"
#include "tests/support/SourceTree.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Row {
    std::string level;  // the level's number, or `run` for the bonus runner
    std::string result;
    int kills = 0;     // the runner's: the items its finish counted
    int hits = 0;      // finish enemies hit before the outcome
    std::string line;  // the whole row, time, kills, throws, hits and frames included
};

// The table's rows: "level  result  time  kills  throws  hits  frames".
std::vector<Row> TableRows(const std::string& output) {
    static const std::regex row(R"(^\s*(\d+|run)\s+(won|lost)\s+\d+\.\d\d s\s+(\d+)\s+\d+\s+(\d+)\s+\d+$)");
    std::vector<Row> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (std::smatch match; std::regex_match(line, match, row)) {
            rows.push_back({match[1], match[2], std::stoi(match[3]), std::stoi(match[4]), line});
        }
    }
    return rows;
}

// A scratch copy of the shipped content, and its file `name` read as JSON.
struct ContentCopy {
    fs::path root;

    explicit ContentCopy(const E2E::Sandbox& sandbox) : root(sandbox.Dir() / "content") {
        fs::copy(GameTest::ContentRoot(), root, fs::copy_options::recursive);
    }
    json Read(const std::string& name) const { return E2E::ReadJson(root / name); }
    void Write(const std::string& name, const json& document) const {
        std::ofstream(root / name) << document.dump(2);
    }
};

int ShippedLevelCount() {
    const json system =
        json::parse(std::ifstream(GameTest::ContentRoot() / "assets/levels/GameLevelSystem.json"));
    int count = 0;
    for (const json& chapter : system["fields"]["levels"])
        count += static_cast<int>(chapter["levels"].size());
    return count;
}

}  // namespace

TEST(Autoplay, WinsLevelOneFromThePlayersInputTheSameWayEveryRun) {
    const auto play = [] {
        E2E::Sandbox sandbox;
        return sandbox.Overhead({"--headless", "--autoplay", "--frames", "1200"});
    };
    const E2E::Run run = play();
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Find("scene_load", {{"scene", "Level1"}}).size(), 1u);
    EXPECT_FALSE(run.Find("enemy_kill").empty()) << run.traceText;
    EXPECT_EQ(run.Find("power_tap").size(), 7u);
    EXPECT_EQ(run.Find("raise", {{"event", "GameWon"}}).size(), 1u);
    // Tapped at a player's pace, the ball rides on the spine under the throw camera, which hands
    // back to the main camera at the throw, and the throw knocks over more than one target.
    const int throwView = run.IndexOf("camera", {{"live", "FinishArea/ThrowCamera"}});
    const int thrown = run.IndexOf("power_throw");
    ASSERT_GE(throwView, 0) << run.traceText;
    EXPECT_GT(thrown, throwView);
    const int handedBack = run.IndexOf("camera", {{"live", "MainVirtualCam"}}, throwView);
    ASSERT_GT(handedBack, throwView);
    EXPECT_LT(handedBack, run.IndexOf("raise", {{"event", "GameWon"}}));
    EXPECT_EQ(run.Find("camera").back()["live"], "MainVirtualCam") << "and nothing switches it on again";
    EXPECT_GE(run.Find("finish_enemy_hit").size(), 2u);
    EXPECT_TRUE(run.Find("raise", {{"event", "GameLost"}}).empty());
    // Played by the joystick and touches only.
    EXPECT_FALSE(run.Find("joystick").empty());
    EXPECT_GE(run.Find("finger_down").size(), 8u);

    EXPECT_EQ(play().traceText, run.traceText);
}

TEST(Autoplay, TakesNoScriptBesideIt) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("play.jsonl", {E2E::Tap(5)});
    const E2E::Run run = sandbox.Overhead({"--headless", "--autoplay", "--input", input.string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--input excludes --autoplay"), std::string::npos) << run.output;
}

namespace {

// The seeds every shipped level is proved with.
constexpr uint64_t ProvedSeeds[] = {0, 1, 2, 3};

// A shipped level by its number, or the bonus runner by `run`, as `prove --levels` takes them.
struct ProvedLevel {
    std::string course;
    uint64_t seed = 0;

    friend void PrintTo(const ProvedLevel& proved, std::ostream* out) {
        *out << "level " << proved.course << ", seed " << proved.seed;
    }
};

// One test per shipped level and seed, so ctest proves them side by side.
std::vector<ProvedLevel> ProvedLevels() {
    std::vector<ProvedLevel> cases;
    for (const uint64_t seed : ProvedSeeds) {
        for (int level = 1; level <= ShippedLevelCount(); ++level)
            cases.push_back({std::to_string(level), seed});
        cases.push_back({"run", seed});
    }
    return cases;
}

class ProveShipped : public ::testing::TestWithParam<ProvedLevel> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Prove, ProveShipped, ::testing::ValuesIn(ProvedLevels()),
                         [](const ::testing::TestParamInfo<ProvedLevel>& info) {
                             const std::string& course = info.param.course;
                             return (course == "run" ? "Runner" : "Level" + course) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

TEST_P(ProveShipped, WinsTheLevel) {
    E2E::Sandbox sandbox;
    const auto& [course, seed] = GetParam();
    const E2E::Run run =
        sandbox.Overhead({"prove", "--levels", course, "--seed", std::to_string(seed)}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Row> rows = TableRows(run.output);
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_EQ(rows[0].level, course);
    EXPECT_EQ(rows[0].result, "won") << run.output;
    if (course == "run") {
        EXPECT_GT(rows[0].kills, 0) << "the runner is won once its finish counted an item\n" << run.output;
    } else {
        EXPECT_GE(rows[0].hits, 2) << "the power throw ploughs through the finish group\n" << run.output;
    }
}

TEST(Prove, ALevelPlaysTheSameAfterAnotherAsAlone) {
    // A designer replays the row they are looking at on its own.
    E2E::Sandbox sandbox;
    const E2E::Run both = sandbox.Overhead({"prove", "--levels", "1-2"}, false);
    const std::vector<Row> rows = TableRows(both.output);
    ASSERT_EQ(rows.size(), 2u) << both.output;
    const E2E::Run alone = sandbox.Overhead({"prove", "--levels", "2"}, false);
    const std::vector<Row> aloneRows = TableRows(alone.output);
    ASSERT_EQ(aloneRows.size(), 1u) << alone.output;
    EXPECT_EQ(aloneRows[0].line, rows[1].line);
}

TEST(Prove, SumsSeveralSeedsUpInOneRowALevel) {
    // The random generator moves the wandering people and where their walks end, so each seed
    // is another game; one row a level sums the seeds up.
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"prove", "--levels", "1-2", "--seeds", "1-2"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    static const std::regex row(R"(^\s*(\d+)\s+(\d+)/(\d+)\s+\d+\.\d\d s\s+\d+\.\d\d s\s+\d+\s+\d+$)");
    int rows = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        ++rows;
        EXPECT_EQ(std::stoi(match[1]), rows);
        EXPECT_EQ(match[2], "2") << line;
        EXPECT_EQ(match[3], "2") << line;
    }
    EXPECT_EQ(rows, 2) << run.output;
    EXPECT_NE(run.output.find("4 of 4 levels won at seeds 1-2"), std::string::npos) << run.output;
}

TEST(Prove, WinsALevelWhoseWayIsWalledOffUntilABridgeComesDown) {
    // Level1 with a wall across it beyond Platform1, open only where that platform's bridge
    // stands raised until the platform is clear.
    E2E::Sandbox sandbox;
    const ContentCopy content(sandbox);
    json level = content.Read("scenes/Level1.json");
    const auto wall = [](const char* name, float x) {
        const json size = {10.8, 3, 0.5};
        return json{{"name", name},
                    {"position", {x, 1.5, 19.45}},
                    {"components",
                     {{{"type", "Engine.MeshRenderer"},
                       {"fields",
                        {{"Mesh", "Box"}, {"SharedMaterial", "assets/materials/Platform"}, {"Size", size}}}},
                      {{"type", "Engine.BoxCollider"}, {"fields", {{"Size", size}}}},
                      {{"type", "Engine.NavMeshSurface"}, {"fields", {{"Walkable", false}}}}}}};
    };
    level["objects"].push_back({{"name", "Wall"}, {"children", {wall("Left", -6.6f), wall("Right", 6.6f)}}});
    for (json& root : level["objects"]) {
        if (root["name"] != "Platforms") continue;
        json& bridge = root["children"][0]["children"][1];
        ASSERT_EQ(bridge["name"], "Bridge");
        bridge["components"].push_back({{"type", "Engine.BoxCollider"},
                                        {"fields", {{"Center", {0, 0.05, 1.5}}, {"Size", {2.4, 0.1, 3}}}}});
    }
    content.Write("scenes/Level1.json", level);
    ASSERT_EQ(sandbox.Overhead({"validate", "--content", content.root.string()}, false).exitCode, 0);

    const E2E::Run run =
        sandbox.Overhead({"prove", "--levels", "1", "--content", content.root.string()}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Row> rows = TableRows(run.output);
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_EQ(rows[0].result, "won");
}

TEST(Prove, ALevelNotWonFailsTheRun) {
    // Enemies that outrun the character, and throws too weak to stop them: no player wins that.
    // (Their follow distance stays: from everywhere, nothing could be lifted out of their reach,
    // which validate rejects before anything is played.)
    E2E::Sandbox sandbox;
    const ContentCopy content(sandbox);
    json config = content.Read("resources/GameConfig.json");
    config["fields"]["EnemySpeed"] = 30;
    config["fields"]["ThrowPower"] = 0.05;
    content.Write("resources/GameConfig.json", config);

    const E2E::Run run =
        sandbox.Overhead({"prove", "--levels", "2", "--content", content.root.string()}, false);
    EXPECT_EQ(run.exitCode, 6) << run.output;
    const std::vector<Row> rows = TableRows(run.output);
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_EQ(rows[0].level, "2");
    EXPECT_EQ(rows[0].result, "lost");
    EXPECT_NE(run.output.find("0 of 1 levels won"), std::string::npos) << run.output;
}

TEST(Prove, LevelsOutsideTheContentOrMalformedAreBadArguments) {
    E2E::Sandbox sandbox;
    for (const char* levels : {"0", "2-1", "1-", "-3", "a", "1-2-3", "+1", "1-99", "99"}) {
        const E2E::Run run = sandbox.Overhead({"prove", "--levels", levels}, false);
        EXPECT_EQ(run.exitCode, 2) << levels << ": " << run.output;
        EXPECT_NE(run.output.find("--levels"), std::string::npos) << levels << ": " << run.output;
        EXPECT_TRUE(TableRows(run.output).empty()) << levels;
    }
    for (const char* seeds : {"2-1", "-3", "a", "1-2-3", "+1", "18446744073709551616"}) {
        const E2E::Run run = sandbox.Overhead({"prove", "--seeds", seeds}, false);
        EXPECT_EQ(run.exitCode, 2) << seeds << ": " << run.output;
        EXPECT_NE(run.output.find("--seeds"), std::string::npos) << seeds << ": " << run.output;
    }
    const E2E::Run both = sandbox.Overhead({"prove", "--seeds", "1-2", "--seed", "4"}, false);
    EXPECT_EQ(both.exitCode, 2) << both.output;
}

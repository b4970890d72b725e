// The player bot through the real executable: `--autoplay` plays Level1 to a win from the player's
// own input the same way every run, and `overhead prove` plays every shipped level with it from a
// fresh start, tables the results and fails when one is not won.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Row {
    int level = 0;
    std::string result;
};

// The table's rows: "level  result  time  kills  throws  frames".
std::vector<Row> TableRows(const std::string& output) {
    static const std::regex row(R"(^\s*(\d+)\s+(won|lost)\s+\d+\.\d\d s\s+\d+\s+\d+\s+\d+$)");
    std::vector<Row> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (std::smatch match; std::regex_match(line, match, row)) rows.push_back({std::stoi(match[1]), match[2]});
    }
    return rows;
}

int ShippedLevelCount() {
    const json system = json::parse(std::ifstream(fs::path(OVERHEAD_CONTENT) / "assets/levels/GameLevelSystem.json"));
    int count = 0;
    for (const json& chapter : system["fields"]["levels"]) count += static_cast<int>(chapter["levels"].size());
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

TEST(Prove, WinsEveryShippedLevel) {
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"prove"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<Row> rows = TableRows(run.output);
    ASSERT_EQ(static_cast<int>(rows.size()), ShippedLevelCount()) << run.output;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].result, "won") << run.output;
    }
}

TEST(Prove, ALevelNotWonFailsTheRun) {
    // Enemies that see the character from anywhere and outrun it: no player wins that.
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(OVERHEAD_CONTENT, content, fs::copy_options::recursive);
    const fs::path configFile = content / "resources/GameConfig.json";
    json config = json::parse(std::ifstream(configFile));
    config["fields"]["FollowDistance"] = 1000;
    config["fields"]["EnemySpeed"] = 30;
    std::ofstream(configFile) << config.dump(2);

    const E2E::Run run = sandbox.Overhead({"prove", "--levels", "2", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 6) << run.output;
    const std::vector<Row> rows = TableRows(run.output);
    ASSERT_EQ(rows.size(), 1u) << run.output;
    EXPECT_EQ(rows[0].level, 2);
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
}

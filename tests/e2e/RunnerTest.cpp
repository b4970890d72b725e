// The stack runner scene through the real executable: started with --scene, driven by a
// scripted drag, read back from the trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using nlohmann::json;

namespace {

// A finger that goes down at frame 20 (the tap that starts the run) and drags right by 25
// screen units a frame for 60 frames.
std::vector<json> DragRight() {
    std::vector<json> actions{{{"frame", 20}, {"action", "finger_down"}, {"id", 0}, {"x", 300}, {"y", 900}}};
    for (int frame = 21; frame <= 80; ++frame) {
        actions.push_back({{"frame", frame},
                           {"action", "finger_move"},
                           {"id", 0},
                           {"x", 300 + 25 * (frame - 20)},
                           {"y", 900}});
    }
    actions.push_back({{"frame", 81}, {"action", "finger_up"}, {"id", 0}});
    return actions;
}

}  // namespace

TEST(Runner, AScriptedDragSteersToTheRightLimitAndTheBackRowGrowsEveryHalfSecond) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("drag.jsonl", DragRight());
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--scene", "Runner", "--frames", "260", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(run.Find("scene_load").size(), 1u);
    EXPECT_EQ(run.Find("scene_load")[0]["scene"], "Runner");

    const auto steering = run.Find("runner_steer");
    ASSERT_FALSE(steering.empty());
    double target = 0, model = 0, largestModelStep = 0;
    for (const json& line : steering) {
        largestModelStep = std::max(largestModelStep, std::abs(line["model"].get<double>() - model));
        target = line["target"].get<double>();
        model = line["model"].get<double>();
        EXPECT_LE(target, 3.0) << "never past maxXPos";
    }
    EXPECT_EQ(target, 3.0) << "the drag ends at maxXPos";
    EXPECT_NEAR(model, 3.0, 0.01) << "and the model has eased there";
    EXPECT_LT(largestModelStep, 0.5) << "without jumping";

    const int start = run.IndexOf("raise", {{"event", "GameStart"}});
    ASSERT_GE(start, 0);
    const double startTime = run.trace[static_cast<size_t>(start)]["time"].get<double>();
    std::vector<json> fed;
    for (const json& line : run.Find("runner_collect", {{"row", "back"}})) {
        if (line["time"].get<double>() > startTime) fed.push_back(line);
    }
    ASSERT_EQ(fed.size(), 8u) << "the four seconds from the start (frame 20) to the end (frame 260)";
    for (size_t i = 0; i < fed.size(); ++i) {
        EXPECT_NEAR(fed[i]["time"].get<double>() - startTime, 0.5 * static_cast<double>(i + 1), 0.02);
        EXPECT_EQ(fed[i]["count"], 5 + i) << "the model, three starting items, then one more each time";
    }
    EXPECT_EQ(run.Find("haptic", {{"pattern", "LightImpact"}}).size(), 3u + fed.size());
}

TEST(Runner, TheSameDragGivesTheSameTraceByteForByte) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("drag.jsonl", DragRight());
    const std::vector<std::string> arguments = {"--headless", "--scene", "Runner",      "--frames",
                                                "120",        "--input", input.string()};
    const E2E::Run first = sandbox.Overhead(arguments);
    const E2E::Run second = sandbox.Overhead(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_FALSE(first.Find("runner_steer").empty());
    EXPECT_EQ(first.traceText, second.traceText);
}

TEST(Runner, AnUnknownStartSceneIsABadArgument) {
    E2E::Sandbox sandbox;
    // The small frame count ends the run soon even if the scene name were accepted.
    const E2E::Run run = sandbox.Overhead({"--headless", "--scene", "Level99", "--frames", "5"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("'Level99' is not a scene of the build"), std::string::npos) << run.output;
}

TEST(Runner, TheMainPanelsButtonOpensTheRunnerAndItsBackButtonReturnsToTheGame) {
    E2E::Sandbox sandbox;
    // A real touch on the button (top right of the default screen), then the runner's back button.
    const auto input = sandbox.WriteInput(
        "switch.jsonl", {{{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", 840}, {"y", 1805}},
                         {{"frame", 11}, {"action", "finger_up"}, {"id", 0}},
                         {{"frame", 40}, {"action", "click"}, {"path", "Canvas/BackButton"}}});
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "60", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> loads;
    for (const json& line : run.Find("scene_load"))
        loads.push_back(line["scene"].get<std::string>() + "/" + line["mode"].get<std::string>());
    EXPECT_EQ(loads, (std::vector<std::string>{"Game/single", "Level1/additive", "Runner/single",
                                               "Game/single", "Level1/additive"}));
    EXPECT_TRUE(run.Find("raise", {{"event", "GameStart"}}).empty())
        << "the button opens the runner without starting the level";
}

// A tap on the button while the first level is still loading (frames 2 and 3) opens the runner
// just as a later one does: the level's load does not arrive after the switch.
TEST(Runner, TheMainPanelsButtonOpensARunnerWithoutTheLevelHoweverEarlyItIsTapped) {
    for (int frame : {2, 3, 10}) {
        SCOPED_TRACE("click on frame " + std::to_string(frame));
        E2E::Sandbox sandbox;
        const auto input =
            sandbox.WriteInput("click.jsonl", {E2E::Click(frame, "Canvas/MainPanel/RunnerButton")});
        const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "30", "--input", input.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const int runner = run.IndexOf("scene_load", {{"scene", "Runner"}, {"mode", "single"}});
        ASSERT_GE(runner, 0) << run.traceText;
        EXPECT_EQ(run.IndexOf("scene_load", {}, runner + 1), -1) << run.traceText;
        EXPECT_EQ(run.IndexOf("scene_unload", {{"scene", "Runner"}}), -1) << run.traceText;
        EXPECT_TRUE(run.Find("error").empty()) << run.traceText;
    }
}

// The vibration switch of the main panel holds in the runner too: switched off there, the
// runner's starting items and its feed come without a single pattern.
TEST(Runner, WithVibrationSwitchedOffTheRunnerPlaysNoPattern) {
    E2E::Sandbox sandbox;
    const auto toggle = sandbox.WriteInput(
        "toggle.jsonl", {{{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", 310}, {"y", 192}},
                         {{"frame", 11}, {"action", "finger_up"}, {"id", 0}}});
    const E2E::Run off = sandbox.Overhead({"--headless", "--frames", "20", "--input", toggle.string()});
    ASSERT_EQ(off.exitCode, 0) << off.output;
    ASSERT_EQ(off.Find("pref", {{"key", "Haptic"}, {"value", 0}}).size(), 1u);

    const auto drag = sandbox.WriteInput("drag.jsonl", DragRight());
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--scene", "Runner", "--frames", "140", "--input", drag.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GE(run.Find("runner_collect").size(), 4u) << "the starting items and the feed";
    EXPECT_TRUE(run.Find("haptic").empty()) << run.traceText;
}

// The bonus level end to end: the bot taps to start and drags along the course; gates add
// items, obstacles knock some off, and at the finish every item left counts into a coin, the
// success panel shows what was earned and the balance keeps it.
TEST(Runner, TheBotRunsTheCourseAndTheFinishCountsItsItemsIntoCoinsOnTheSuccessPanel) {
    E2E::Sandbox sandbox;
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--scene", "Runner", "--autoplay", "--frames", "2400"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Find("runner_gate").empty());
    const auto finish = run.Find("runner_finish");
    ASSERT_EQ(finish.size(), 1u) << run.traceText;
    const int items = finish[0]["items"].get<int>();
    ASSERT_GT(items, 0);
    EXPECT_EQ(static_cast<int>(run.Find("runner_count").size()), items);
    EXPECT_EQ(run.Find("pref", {{"key", "currency"}, {"value", items}}).size(), 1u);
    EXPECT_EQ(run.Find("label", {{"object", "Canvas/SuccessPanel/Earned"},
                                 {"text", "Coins earned: " + std::to_string(items)}})
                  .size(),
              1u);
    const auto won = run.Find("raise", {{"event", "GameWon"}});
    ASSERT_EQ(won.size(), 1u);
    const double start = run.Find("raise", {{"event", "GameStart"}}).at(0)["time"].get<double>();
    const double seconds = won[0]["time"].get<double>() - start;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
    EXPECT_TRUE(run.Find("raise", {{"event", "GameLost"}}).empty());
    EXPECT_TRUE(run.Find("runner_steer", {{"model", 0.0}}).size() < run.Find("runner_steer").size())
        << "it steered";
}

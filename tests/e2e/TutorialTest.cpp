// The tutorial hint of the first level, through the real executable: shown on a fresh install,
// never again after a restart of the game.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

namespace {

// Press and release share id 0, so a Tap needs a Release with a later frame to end the touch.
const json Tap(int frame) { return {{"frame", frame}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}}; }
const json Release(int frame) { return {{"frame", frame}, {"action", "finger_up"}, {"id", 0}}; }

}  // namespace

// Both runs have the same arguments and sandbox. What differs is the `tutorial_move` preference
// that the first run leaves behind.
TEST(Tutorial, AFreshInstallShowsTheFirstLevelsHintOnceAndNeverAfterARestart) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("tap.jsonl", {Tap(30), Release(31)});
    // The tap comes at frame 30 and the hint stays three seconds, about 180 frames, so it is
    // hidden near frame 210, well within the 300.
    const std::vector<std::string> run = {"--headless", "--frames", "300", "--input", input.string()};

    const E2E::Run first = sandbox.Overhead(run);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const int loaded = first.IndexOf("raise", {{"event", "LevelLoaded"}});
    // The preference is written when the hint is chosen, before it is visible: the order is level
    // loaded, marked, game started.
    const int marked = first.IndexOf("pref", {{"key", "tutorial_move"}, {"value", 1}});
    const int start = first.IndexOf("raise", {{"event", "GameStart"}});
    ASSERT_GE(marked, 0);
    EXPECT_GT(marked, loaded) << "shown once the level is known";
    EXPECT_LT(marked, start) << "and before play starts";
    const auto shown = first.Find("tutorial", {{"object", "Canvas/TutorialMove/Content"}, {"shown", true}});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["frame"], first.trace[static_cast<size_t>(start)]["frame"]) << "the hint appears as play starts";
    // One hide line is expected, three seconds after the show, with about a frame of tolerance.
    const auto hidden = first.Find("tutorial", {{"shown", false}});
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_NEAR(hidden[0]["time"].get<double>() - shown[0]["time"].get<double>(), 3.0, 0.02);
    EXPECT_TRUE(first.Find("tutorial", {{"object", "Canvas/TutorialCarry/Content"}}).empty());

    const E2E::Run restarted = sandbox.Overhead(run);
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
    // The second run has to reach play as well, or the missing hint would mean nothing.
    EXPECT_GE(restarted.IndexOf("raise", {{"event", "GameStart"}}), 0);
    EXPECT_TRUE(restarted.Find("tutorial").empty()) << restarted.traceText;
    // The mark is not written a second time either.
    EXPECT_TRUE(restarted.Find("pref", {{"key", "tutorial_move"}}).empty());
}

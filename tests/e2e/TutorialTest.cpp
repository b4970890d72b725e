// The tutorial hint of the first level, through the real executable: shown on a fresh install
// whichever frame the first tap lands on, the very first included, and never again after a
// restart of the game.

#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

using nlohmann::json;

namespace {

const json Tap(int frame) {
    return {{"frame", frame}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}};
}
const json Release(int frame) { return {{"frame", frame}, {"action", "finger_up"}, {"id", 0}}; }

}  // namespace

TEST(Tutorial, AFreshInstallShowsTheFirstLevelsHintOnceWhicheverFrameTheFirstTapLandsOn) {
    // The level's frames are counted from the game scene's first; a short run says which that is.
    E2E::Sandbox probe;
    const E2E::Run loading = probe.Overhead({"--headless", "--frames", "3"});
    const int load = loading.IndexOf("scene_load", {{"scene", "Game"}});
    ASSERT_GE(load, 0);
    const int firstFrame = loading.trace[static_cast<size_t>(load)]["frame"].get<int>() + 1;
    for (const int levelFrame : {1, 2, 3, 4, 10}) {
        SCOPED_TRACE("tap on the level's frame " + std::to_string(levelFrame));
        const int tapFrame = firstFrame + levelFrame - 1;
        E2E::Sandbox sandbox;
        const auto input = sandbox.WriteInput("tap.jsonl", {Tap(tapFrame), Release(tapFrame + 1)});
        const std::vector<std::string> run = {"--headless", "--frames", "120", "--input", input.string()};

        const E2E::Run first = sandbox.Overhead(run);
        ASSERT_EQ(first.exitCode, 0) << first.output;
        const int start = first.IndexOf("raise", {{"event", "GameStart"}});
        ASSERT_GE(start, 0);
        EXPECT_EQ(first.trace[static_cast<size_t>(start)]["frame"], tapFrame) << "the tap starts the level";
        EXPECT_EQ(first.Find("pref", {{"key", "tutorial_move"}, {"value", 1}}).size(), 1u);
        const auto shown =
            first.Find("tutorial", {{"object", "Canvas/TutorialMove/Content"}, {"shown", true}});
        ASSERT_EQ(shown.size(), 1u) << first.traceText;
        EXPECT_LE(shown[0]["frame"].get<int>(), tapFrame + 1) << "the hint appears as play starts";
        EXPECT_TRUE(first.Find("tutorial", {{"object", "Canvas/TutorialCarry/Content"}}).empty());

        const E2E::Run restarted = sandbox.Overhead(run);
        ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
        EXPECT_GE(restarted.IndexOf("raise", {{"event", "GameStart"}}), 0);
        EXPECT_TRUE(restarted.Find("tutorial").empty()) << restarted.traceText;
        EXPECT_TRUE(restarted.Find("pref", {{"key", "tutorial_move"}}).empty());
    }
}

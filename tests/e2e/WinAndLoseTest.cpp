// Level1 won and lost by playing it, through the real executable with scripted input only (no
// debug keys): thrown crates kill the platforms' enemies and open their bridges, the finish's
// seven taps charge the power throw, and the thrown object's coming to rest wins; walking into an
// enemy loses. Each run is the same byte for byte.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

namespace {

json Joystick(int frame, float h, float v) {
    return {{"frame", frame}, {"action", "joystick"}, {"h", h}, {"v", v}};
}
json FingerDown(int frame) {
    return {{"frame", frame}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 960}};
}
json FingerUp(int frame) { return {{"frame", frame}, {"action", "finger_up"}, {"id", 0}}; }

std::vector<json> WinLevelOne() {
    std::vector<json> script{
        FingerDown(20),
        FingerUp(21),
        Joystick(30, 0.0f, 1.0f),      // straight ahead to Crate1, facing Platform1's enemy
        Joystick(100, 0.0f, 0.0f),     // throw
        Joystick(110, -0.55f, 0.83f),  // towards Barrel1
        Joystick(145, 0.0f, 0.0f),
        Joystick(160, 0.3f, 1.0f),        // to Barrel1
        Joystick(200, 0.05f, 1.0f),       // through Platform1's gate, on towards Platform2
        Joystick(360, -0.0003f, 0.001f),  // stand and aim while its enemies come
        Joystick(415, 0.0f, 0.0f),        // throw
        Joystick(450, -1.0f, 0.0f),       // to Crate6
        Joystick(490, 0.001f, 0.001f),    // aim at the last enemy
        Joystick(510, 0.0f, 0.0f),        // throw
        Joystick(535, 0.38f, 1.0f),       // to Platform2's gate
        Joystick(590, 0.0f, 1.0f),        // and on to the finish
    };
    for (int tap = 0; tap < 7; ++tap) {
        script.push_back(FingerDown(720 + 4 * tap));
        script.push_back(FingerUp(721 + 4 * tap));
    }
    return script;
}

const std::vector<json> WalkIntoAnEnemy = {FingerDown(20), FingerUp(21), Joystick(30, 0.0f, 1.0f)};

E2E::Run Play(const std::vector<json>& script, int frames) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("play.jsonl", script);
    return sandbox.Overhead({"--headless", "--frames", std::to_string(frames), "--input", input.string()});
}

}  // namespace

TEST(WinAndLose, LevelOneIsWonByPlayAloneTheSameWayEveryRun) {
    const E2E::Run run = Play(WinLevelOne(), 1000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Find("enemy_kill").size(), 3u) << run.traceText;
    EXPECT_EQ(run.Find("bridge").size(), 2u);
    EXPECT_EQ(run.Find("enemies_cleared").size(), 1u);
    const int finish = run.IndexOf("finish_reached");
    ASSERT_GE(finish, 0);
    EXPECT_GT(finish, run.IndexOf("bridge", {{"platform", "Platforms/Platform2"}}));
    const auto taps = run.Find("power_tap");
    ASSERT_EQ(taps.size(), 7u);
    EXPECT_EQ(taps.back()["meter"], 100.0);
    const int power = run.IndexOf("power_throw");
    ASSERT_GT(power, finish);
    const int win = run.IndexOf("finish_win");
    ASSERT_GT(win, power);
    EXPECT_GT(run.IndexOf("panel", {{"panel", "Success"}}), win);
    EXPECT_EQ(run.Find("raise", {{"event", "GameWon"}}).size(), 1u);
    EXPECT_TRUE(run.Find("raise", {{"event", "GameLost"}}).empty());

    EXPECT_EQ(Play(WinLevelOne(), 1000).traceText, run.traceText);
}

TEST(WinAndLose, WalkingIntoAnEnemyLosesTheSameWayEveryRun) {
    const E2E::Run run = Play(WalkIntoAnEnemy, 400);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int lost = run.IndexOf("raise", {{"event", "GameLost"}});
    ASSERT_GE(lost, 0) << run.traceText;
    EXPECT_GT(run.IndexOf("panel", {{"panel", "Fail"}}), lost);
    // Straight ahead the character lifts Level1's first crate and walks on into the enemy that
    // waits for a first throw; the loss throws the crate, which may still hit it, but too late.
    const int kill = run.IndexOf("enemy_kill");
    if (kill >= 0) {
        EXPECT_GT(kill, lost);
    }
    EXPECT_TRUE(run.Find("raise", {{"event", "GameWon"}}).empty());

    EXPECT_EQ(Play(WalkIntoAnEnemy, 400).traceText, run.traceText);
}

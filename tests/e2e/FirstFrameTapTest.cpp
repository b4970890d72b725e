// A tap that lands on the very first frame of the game scene (at start-up, after continue and
// after restart) starts that level once, and later taps do not start it again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using nlohmann::json;

namespace {

json Finger(int frame, const char* action) {
    return {{"frame", frame}, {"action", action}, {"id", 0}, {"x", 540}, {"y", 900}};
}
json Key(int frame, const char* key) { return {{"frame", frame}, {"action", "key"}, {"key", key}}; }
json Click(int frame, const char* path) { return {{"frame", frame}, {"action", "click"}, {"path", path}}; }

// Two taps: one on the scene's first frame, one ten frames later.
void TapTwice(std::vector<json>& actions, int firstFrame) {
    for (int frame : {firstFrame, firstFrame + 10}) {
        actions.push_back(Finger(frame, "finger_down"));
        actions.push_back({{"frame", frame + 1}, {"action", "finger_up"}, {"id", 0}});
    }
}

// Each run starts from no saved progress.
E2E::Run Play(const std::vector<json>& actions, int frames) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("input.jsonl", actions);
    return sandbox.Overhead(
        {"--headless", "--frames", std::to_string(frames), "--debug-keys", "--input", input.string()});
}

// Trace indices of the game-scene loads, and the frame on which the scene of the nth one first runs.
std::vector<int> GameLoads(const E2E::Run& run) {
    std::vector<int> loads;
    for (int i = run.IndexOf("scene_load", {{"scene", "Game"}}); i >= 0;
         i = run.IndexOf("scene_load", {{"scene", "Game"}}, i + 1)) {
        loads.push_back(i);
    }
    return loads;
}
int FirstFrameOfGameScene(const E2E::Run& run, size_t nth) {
    const std::vector<int> loads = GameLoads(run);
    if (nth >= loads.size()) return -1;
    return run.trace[static_cast<size_t>(loads[nth])]["frame"].get<int>() + 1;
}

}  // namespace

TEST(FirstFrameTap, StartsEachLevelOnceWhicheverFrameTheFirstTapLandsOn) {
    // Headless runs are deterministic, so the frames of the reloads are read off a run that
    // stops short of them and then tapped on.
    std::vector<json> actions;
    const int startUp = FirstFrameOfGameScene(Play(actions, 3), 0);
    ASSERT_GT(startUp, 0);
    TapTwice(actions, startUp);
    actions.push_back(Key(startUp + 30, "F1"));
    actions.push_back(Click(startUp + 39, "Canvas/SuccessPanel"));
    actions.push_back(Click(startUp + 40, "Canvas/SuccessPanel/ContinueButton"));
    const int afterContinue = FirstFrameOfGameScene(Play(actions, startUp + 200), 1);
    ASSERT_GT(afterContinue, 0);
    TapTwice(actions, afterContinue);
    actions.push_back(Key(afterContinue + 30, "F2"));
    actions.push_back(Click(afterContinue + 40, "Canvas/FailPanel/RestartButton"));
    const int afterRestart = FirstFrameOfGameScene(Play(actions, afterContinue + 200), 2);
    ASSERT_GT(afterRestart, 0);
    TapTwice(actions, afterRestart);

    const E2E::Run run = Play(actions, afterRestart + 40);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<int> loads = GameLoads(run);
    ASSERT_EQ(loads.size(), 3u) << run.traceText;
    const int firstFrames[] = {startUp, afterContinue, afterRestart};
    for (size_t level = 0; level < loads.size(); ++level) {
        SCOPED_TRACE("game scene " + std::to_string(level + 1));
        const int begin = loads[level];
        const int end = level + 1 < loads.size() ? loads[level + 1] : static_cast<int>(run.trace.size());
        std::vector<int> starts;
        int lastMainPanel = -1;
        for (int i = begin; i < end; ++i) {
            const json& line = run.trace[static_cast<size_t>(i)];
            if (line["kind"] == "raise" && line.value("event", "") == "GameStart") starts.push_back(i);
            if (line["kind"] == "panel" && line["panel"] == "Main") lastMainPanel = i;
        }
        EXPECT_EQ(starts.size(), 1u) << "one GameStart per level";
        if (starts.empty()) continue;
        EXPECT_EQ(run.trace[static_cast<size_t>(starts[0])]["frame"], firstFrames[level])
            << "the first-frame tap starts it";
        EXPECT_LT(lastMainPanel, starts[0]) << "the main panel never comes back after the start";
    }
}

// A level played through the real executable with scripted joystick input: the character walks
// to a crate, lifts it, turns, lets go and throws it, and the run is the same byte for byte.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

namespace {

json Joystick(int frame, float h, float v) { return {{"frame", frame}, {"action", "joystick"}, {"h", h}, {"v", v}}; }

const std::vector<json> PickUpAndThrow = {
    {{"frame", 30}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 1700}},
    {{"frame", 32}, {"action", "finger_up"}, {"id", 0}},
    Joystick(40, -0.51f, 0.86f),  // towards Level1's first crate, up and to the left
    Joystick(130, 0.0f, 1.0f),
    Joystick(170, 0.0f, 0.0f),  // let go: throw
};

}  // namespace

TEST(Play, ScriptedJoystickPicksUpAndThrowsACrateTheSameWayEveryRun) {
    E2E::Sandbox first;
    const auto input = first.WriteInput("play.jsonl", PickUpAndThrow);
    const std::vector<std::string> arguments{"--headless", "--frames", "300", "--seed", "7", "--input", input.string()};
    const E2E::Run run = first.Overhead(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const auto pickups = run.Find("pickup");
    ASSERT_EQ(pickups.size(), 1u) << run.traceText;
    EXPECT_EQ(pickups[0]["object"], "Throwables/Crate1");
    EXPECT_EQ(pickups[0]["level"], 1);
    const auto throws = run.Find("throw");
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_EQ(throws[0]["frame"], 170) << "thrown in the frame the joystick came to rest";
    EXPECT_EQ(throws[0]["object"], "Crate1") << "a root again once thrown";
    const json& impulse = throws[0]["impulse"];
    EXPECT_GT(impulse[2].get<double>(), 0.0) << "forward, the way the character faces";
    EXPECT_GT(run.IndexOf("throw"), run.IndexOf("pickup"));
    EXPECT_GE(run.IndexOf("raise", {{"event", "GameStart"}}), 0);

    E2E::Sandbox second;
    const E2E::Run again = second.Overhead({"--headless", "--frames", "300", "--seed", "7", "--input",
                                            second.WriteInput("play.jsonl", PickUpAndThrow).string()});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(run.traceText, again.traceText);
}

TEST(Play, NarrationTellsOfPickUpsAndThrows) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("play.jsonl", PickUpAndThrow);
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "200", "--narrate", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The character picks up \"Throwables/Crate1\" (level 1)."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("The character throws \"Crate1\" with an impulse of"), std::string::npos);
}

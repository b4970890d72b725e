// A level played through the real executable with scripted joystick input: the character walks
// to a crate, lifts it, turns, lets go and throws it, and the run is the same byte for byte.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

namespace {

json Joystick(int frame, float h, float v) {
    return {{"frame", frame}, {"action", "joystick"}, {"h", h}, {"v", v}};
}

const std::vector<json> PickUpAndThrow = {
    {{"frame", 30}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 1700}},
    {{"frame", 32}, {"action", "finger_up"}, {"id", 0}},
    Joystick(40, 0.0f, 1.0f),   // straight ahead, where Level1's first crate lies
    Joystick(170, 0.0f, 0.0f),  // let go: throw
};

}  // namespace

TEST(Play, ScriptedJoystickPicksUpAndThrowsACrateTheSameWayEveryRun) {
    E2E::Sandbox first;
    const auto input = first.WriteInput("play.jsonl", PickUpAndThrow);
    const std::vector<std::string> arguments{"--headless", "--frames", "300",         "--seed",
                                             "7",          "--input",  input.string()};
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

// The character's aim marker shows while it carries, so the pick-up and the throw sounds hang on
// its showing and hiding; with the sound switched off on the main panel the next run plays them
// muted, like every other sound.
TEST(Play, APickUpAndAThrowEachPlayTheirSoundUnlessSoundIsSwitchedOff) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("play.jsonl", PickUpAndThrow);
    const std::vector<std::string> arguments{"--headless", "--frames", "200", "--input", input.string()};
    const E2E::Run on = sandbox.Overhead(arguments);
    ASSERT_EQ(on.exitCode, 0) << on.output;
    const auto pickupSound = on.Find("sound", {{"clip", "Pop"}, {"object", "Player/AimIndicator"}});
    const auto throwSound = on.Find("sound", {{"clip", "Whoosh"}, {"object", "Player/AimIndicator"}});
    ASSERT_EQ(pickupSound.size(), 1u) << on.traceText;
    ASSERT_EQ(throwSound.size(), 1u);
    EXPECT_EQ(pickupSound[0]["frame"], on.Find("pickup").at(0)["frame"]);
    EXPECT_EQ(throwSound[0]["frame"], on.Find("throw").at(0)["frame"]);
    EXPECT_FALSE(pickupSound[0].contains("muted"));
    EXPECT_FALSE(throwSound[0].contains("muted"));

    const auto toggle = sandbox.WriteInput(
        "toggle.jsonl", {{{"frame", 10}, {"action", "finger_down"}, {"id", 0}, {"x", 770}, {"y", 192}},
                         {{"frame", 11}, {"action", "finger_up"}, {"id", 0}}});
    const E2E::Run off = sandbox.Overhead({"--headless", "--frames", "20", "--input", toggle.string()});
    ASSERT_FALSE(off.Find("pref", {{"key", "sound-enabled"}, {"value", 1}}).empty()) << off.traceText;
    const E2E::Run muted = sandbox.Overhead(arguments);
    ASSERT_EQ(muted.exitCode, 0) << muted.output;
    ASSERT_EQ(muted.Find("pickup").size(), 1u);
    ASSERT_EQ(muted.Find("throw").size(), 1u);
    const auto sounds = muted.Find("sound");
    EXPECT_EQ(muted.Find("sound", {{"object", "Player/AimIndicator"}}).size(), 2u);
    EXPECT_EQ(muted.Find("sound", {{"muted", true}}).size(), sounds.size())
        << "none heard: " << muted.traceText;
}

TEST(Play, NarrationTellsOfPickUpsAndThrows) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("play.jsonl", PickUpAndThrow);
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--frames", "200", "--narrate", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The character picks up \"Throwables/Crate1\" (level 1)."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("The character throws \"Crate1\" with an impulse of"), std::string::npos);
}

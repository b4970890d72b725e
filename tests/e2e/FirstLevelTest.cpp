// The first level as a new player meets it: the first tap, then the stick pushed straight ahead
// and held there.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

TEST(FirstLevel, PushingStraightAheadLiftsACrateBeforeAnythingCanKill) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput(
        "ahead.jsonl",
        {E2E::Tap(20), E2E::Release(21), {{"frame", 22}, {"action", "joystick"}, {"h", 0.0}, {"v", 1.0}}});
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "600", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int pickup = run.IndexOf("pickup");
    ASSERT_GE(pickup, 0) << run.traceText;
    const int lost = run.IndexOf("raise", {{"event", "GameLost"}});
    if (lost >= 0) {
        EXPECT_LT(pickup, lost) << "the lift comes first";
    }
    EXPECT_LT(run.trace[static_cast<size_t>(pickup)]["time"].get<double>(), 2.0) << "within the first steps";
}

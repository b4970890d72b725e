// Where a first tap lands on the main panel: anywhere but on a button it starts the level, the
// centre of the screen and the lower half where the upgrade cards used to stand included; on a
// button it works that button and the level waits.

#include <gtest/gtest.h>

#include <string>

#include "Harness.h"

using nlohmann::json;

namespace {

struct TapCase {
    const char* where;
    float x;
    float y;
    // The label a button's click writes, or nullptr when the tap should start the level.
    const char* buttonLabel;
};

}  // namespace

TEST(MainPanel, AFirstTapStartsTheLevelAnywhereButOnAButton) {
    // Screen units of the default 9:16 window: (0,0) bottom left, 1080x1920.
    const TapCase cases[] = {
        {"the centre", 540, 960, nullptr},
        {"the hint", 540, 1114, nullptr},
        {"the upper half", 540, 1200, nullptr},
        {"the road beside the character", 200, 700, nullptr},
        {"between two cards", 680, 394, nullptr},
        {"the speed card", 260, 394, "Canvas/MainPanel/Upgrades/Speed/Level"},
        {"the power card", 540, 394, "Canvas/MainPanel/Upgrades/Power/Level"},
        {"the vibration switch", 310, 192, "Canvas/MainPanel/Settings/HapticToggle/Label"},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.where);
        E2E::Sandbox sandbox;
        const auto input = sandbox.WriteInput(
            "tap.jsonl", {{{"frame", 20}, {"action", "finger_down"}, {"id", 0}, {"x", c.x}, {"y", c.y}},
                          {{"frame", 22}, {"action", "finger_up"}, {"id", 0}}});
        const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "30", "--input", input.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const bool started = run.IndexOf("raise", {{"event", "GameStart"}}) >= 0;
        const int tapped = run.IndexOf("finger_down");
        ASSERT_GE(tapped, 0);
        if (!c.buttonLabel) {
            EXPECT_TRUE(started) << run.traceText;
            continue;
        }
        EXPECT_FALSE(started);
        EXPECT_GE(run.IndexOf("label", {{"object", c.buttonLabel}}, tapped), 0) << "the button was worked";
    }
}

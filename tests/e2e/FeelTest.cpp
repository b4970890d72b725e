// What a player sees and hears around a kill, through the real executable on the shipped Level1
// played by the bot: the world stops on the blow, "+10" rises over the enemy, its coins reach the
// counter a moment later with their own sound, a level-up raises its text, and nothing settling
// before the start kicks up dust.

#include <gtest/gtest.h>

#include "Harness.h"

using nlohmann::json;

namespace {

double Time(const json& line) { return line["time"].get<double>(); }
int Frame(const json& line) { return line["frame"].get<int>(); }

}  // namespace

TEST(Feel, AKillStopsTheWorldRaisesItsTextAndItsCoinsLandOnTheCounterAfterTheHit) {
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"--headless", "--autoplay", "--frames", "700"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto& trace = run.trace;

    const int kill = run.IndexOf("enemy_kill");
    ASSERT_GE(kill, 0);
    const json& blow = trace[static_cast<size_t>(kill)];
    const std::string enemy = blow["enemy"];
    const int text = run.IndexOf("floating_text", {{"text", "+10"}, {"over", enemy}}, kill);
    ASSERT_GE(text, 0);
    EXPECT_LE(Frame(trace[static_cast<size_t>(text)]) - Frame(blow), 1);

    // The hit-stop: over the frames after it game time lags the frame count by its 60 ms.
    const int stop = run.IndexOf("hit_stop", json::object(), kill);
    ASSERT_GE(stop, 0);
    const json& held = trace[static_cast<size_t>(stop)];
    EXPECT_EQ(held["seconds"], 0.06);
    int after = stop;
    while (after < static_cast<int>(trace.size()) &&
           Frame(trace[static_cast<size_t>(after)]) < Frame(held) + 6)
        ++after;
    ASSERT_LT(after, static_cast<int>(trace.size()));
    const json& later = trace[static_cast<size_t>(after)];
    const double frames = (Frame(later) - Frame(held)) / 60.0;
    EXPECT_NEAR(frames - (Time(later) - Time(held)), 0.06, 0.002);

    // The hit sounds at the blow; the coins' sound and the count wait for the coins to arrive.
    const int hit = run.IndexOf("sound", {{"clip", "Hit"}}, kill);
    const int coin = run.IndexOf("sound", {{"clip", "Coin"}}, kill);
    ASSERT_GE(hit, 0);
    ASSERT_GE(coin, 0);
    const double flight = Time(trace[static_cast<size_t>(coin)]) - Time(trace[static_cast<size_t>(hit)]);
    EXPECT_GT(flight, 0.5) << "the hit is heard alone first";
    EXPECT_LT(flight, 0.9);
    const json counter = {{"object", "Canvas/CoinCounter/Amount"}};
    const int firstCount = run.IndexOf("label", counter, kill);
    ASSERT_GE(firstCount, 0);
    EXPECT_GT(firstCount, coin) << "the counter moves only once the coins land";
    EXPECT_GE(run.IndexOf("label", {{"object", "Canvas/CoinCounter/Amount"}, {"text", "10"}}, coin), 0);
    EXPECT_NE(trace[static_cast<size_t>(firstCount)]["text"], "10") << "it counts up to the sum";

    // The first kill brings a level-up: its ring follows the character and its text rises over it.
    const int levelUp = run.IndexOf("levelup");
    ASSERT_GE(levelUp, 0);
    const int levelText = run.IndexOf("floating_text", {{"text", "LEVEL UP!"}, {"over", "Player"}}, levelUp);
    ASSERT_GE(levelText, 0);
    EXPECT_LE(Frame(trace[static_cast<size_t>(levelText)]) - Frame(trace[static_cast<size_t>(levelUp)]), 1);

    // Dust only once the level plays: the crates settling as it loads raise none.
    const int start = run.IndexOf("raise", {{"event", "GameStart"}});
    ASSERT_GE(start, 0);
    const int dust = run.IndexOf("particles", {{"object", "Pools/Smoke/Dust"}});
    ASSERT_GE(dust, 0) << "a landing in play does raise dust";
    EXPECT_GT(dust, start);
}

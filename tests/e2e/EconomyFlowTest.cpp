#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Harness.h"
#include "platform/prefs/Preferences.h"
#include "platform/web/AnalyticsQueue.h"
#include "tests/support/LoopbackServer.h"

namespace {

using nlohmann::json;

json At(int frame, json action) {
    action["frame"] = frame;
    return action;
}
json Tap(int frame) { return At(frame, {{"action", "finger_down"}, {"x", 540}, {"y", 960}}); }
json Release(int frame) { return At(frame, {{"action", "finger_up"}}); }
json Key(int frame, const char* key) { return At(frame, {{"action", "key"}, {"key", key}}); }
json Click(int frame, const char* path) { return At(frame, {{"action", "click"}, {"path", path}}); }

std::string LastLabel(const E2E::Run& run, const std::string& object) {
    const auto labels = run.Find("label", {{"object", object}});
    return labels.empty() ? "" : labels.back()["text"].get<std::string>();
}

// Two levels won (F1), coins earned on each win, an upgrade bought on the third level's main
// panel; a second process finds the balance and the upgrade, and `overhead analytics` the four
// calls with the level names and the balances of their moments.
TEST(EconomyFlowTest, EarningsAndUpgradesSurviveARestartAndAnalyticsIsQueued) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput(
        "play.jsonl",
        {Tap(20), Release(21), Key(40, "F1"), Click(59, "Canvas/SuccessPanel"),
         Click(60, "Canvas/SuccessPanel/ContinueButton"), Tap(150), Release(151), Key(170, "F1"),
         Click(189, "Canvas/SuccessPanel"), Click(190, "Canvas/SuccessPanel/ContinueButton"),
         Click(300, "Canvas/MainPanel/Upgrades/Speed")});
    const E2E::Run play =
        sandbox.Overhead({"--headless", "--debug-keys", "--frames", "330", "--input", input.string()});
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.Find("analytics").size(), 4u);
    EXPECT_EQ(LastLabel(play, "Canvas/CoinCounter/Amount"), "0");  // 50 + 50 earned, 100 spent
    // Each level's result panel names what that level earned, not the balance.
    EXPECT_EQ(
        play.Find("label", {{"object", "Canvas/SuccessPanel/Earned"}, {"text", "Coins earned: 50"}}).size(),
        2u);
    EXPECT_TRUE(play.Find("label", {{"object", "Canvas/SuccessPanel/Earned"}, {"text", "Coins earned: 100"}})
                    .empty());

    const E2E::Run again = sandbox.Overhead({"--headless", "--frames", "10"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(LastLabel(again, "Canvas/MainPanel/Upgrades/Speed/Level"), "Level 2");
    EXPECT_EQ(LastLabel(again, "Canvas/MainPanel/Upgrades/Speed/Price/Text"), "$250");
    EXPECT_EQ(LastLabel(again, "Canvas/MainPanel/Upgrades/Power/Level"), "Level 1");
    EXPECT_EQ(LastLabel(again, "Canvas/CoinCounter/Amount"), "0");

    const E2E::Run listed = sandbox.Overhead({"analytics", "--data-dir", sandbox.DataDir().string()}, false);
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_EQ(listed.output,
              "1 {\"call\":\"level_started\",\"level\":\"Level0\"}\n"
              "2 {\"call\":\"level_finished\",\"completed\":true,\"score\":0.0,\"level\":\"Level0\"}\n"
              "3 {\"call\":\"level_started\",\"level\":\"Level1\"}\n"
              "4 {\"call\":\"level_finished\",\"completed\":true,\"score\":50.0,\"level\":\"Level1\"}\n"
              "4 analytics calls queued\n");
}

// The game is killed (SIGKILL) while its endpoint holds the first delivery unanswered; the next
// run, with the endpoint answering, delivers both calls in order and empties the queue.
TEST(EconomyFlowTest, AKilledGameLosesNoAnalyticsCallAndTheNextRunDeliversThem) {
    E2E::Sandbox sandbox;
    LoopbackServer endpoint;
    endpoint.Answer(LoopbackServer::Mode::Silent);
    const auto input = sandbox.WriteInput("lose.jsonl", {Tap(20), Release(21), Key(40, "F2")});
    // The game writes its process id, so that it can be killed at the moment the test chooses:
    // once the first delivery hangs and both calls are queued, however slowly a busy machine runs it.
    const std::filesystem::path pidFile = sandbox.Dir() / "game.pid";
    const auto game = sandbox.Start({"--headless", "--debug-keys", "--frames", "100000000", "--input",
                                     input.string(), "--analytics-url", endpoint.Url()},
                                    "sh -c 'echo $$ > \"" + pidFile.string() + "\"; exec \"$0\" \"$@\"'");
    const auto queued = [&] {
        return sandbox.Overhead({"analytics", "--data-dir", sandbox.DataDir().string()}, false);
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!(!endpoint.Requests().empty() && queued().output.ends_with("2 analytics calls queued\n")) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(endpoint.Requests().empty()) << "the delivery had not started";
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_NE(game->Finish().exitCode, 0);

    EXPECT_EQ(queued().output,
              "1 {\"call\":\"level_started\",\"level\":\"Level0\"}\n"
              "2 {\"call\":\"level_finished\",\"completed\":false,\"score\":0.0,\"level\":\"Level0\"}\n"
              "2 analytics calls queued\n");

    endpoint.Answer(LoopbackServer::Mode::Status, 200);
    const E2E::Run next =
        sandbox.Overhead({"--headless", "--frames", "3000", "--analytics-url", endpoint.Url()});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    const auto requests = endpoint.Requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(json::parse(LoopbackServer::Body(requests[requests.size() - 2]))["id"], 1);
    EXPECT_EQ(json::parse(LoopbackServer::Body(requests.back())), (json{{"call", "level_finished"},
                                                                        {"completed", false},
                                                                        {"score", 0.0},
                                                                        {"level", "Level0"},
                                                                        {"id", 2}}));
    const E2E::Run empty = sandbox.Overhead({"analytics", "--data-dir", sandbox.DataDir().string()}, false);
    EXPECT_EQ(empty.output, "0 analytics calls queued\n");
}

// A touch on a main-panel button works that button and does not start the level; a touch beside
// the buttons starts it.
TEST(EconomyFlowTest, TouchingAMainPanelButtonClicksItInsteadOfStartingTheLevel) {
    E2E::Sandbox sandbox;
    const auto touch = [](int frame, int x, int y) {
        return std::vector<json>{At(frame, {{"action", "finger_down"}, {"x", x}, {"y", y}}),
                                 Release(frame + 1)};
    };
    std::vector<json> input = touch(10, 770, 192);                           // the sound switch
    for (const json& action : touch(15, 310, 192)) input.push_back(action);  // the vibration switch
    for (const json& action : touch(20, 260, 394)) input.push_back(action);  // the speed upgrade, too dear
    for (const json& action : touch(30, 540, 900)) input.push_back(action);  // beside the buttons
    const E2E::Run run = sandbox.Overhead(
        {"--headless", "--frames", "40", "--input", sandbox.WriteInput("touch.jsonl", input).string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(LastLabel(run, "Canvas/MainPanel/Settings/SoundToggle/Label"), "Sound: OFF");
    EXPECT_EQ(LastLabel(run, "Canvas/MainPanel/Settings/HapticToggle/Label"), "Vibration: OFF");
    EXPECT_EQ(run.Find("pref", {{"key", "Haptic"}, {"value", 0}}).size(), 1u);
    EXPECT_FALSE(run.Find("pref", {{"key", "sound-enabled"}, {"value", 1}}).empty())
        << "once for each sound player";
    const auto starts = run.Find("raise", {{"event", "GameStart"}});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["frame"], 30);
}

// An address that could never be delivered to is refused where it is given; the scheme may be
// written in any case.
TEST(EconomyFlowTest, AnAnalyticsAddressIsReadOnceAndOneThatCannotBeUsedIsABadArgument) {
    const std::pair<const char*, const char*> refused[] = {
        {"ftp://example/x", "expected an http:// or https:// address"},
        {"http://example.com/\r\nX-Injected: 1", "a space or a control character"},
        {"http://example.com/a b", "a space or a control character"},
        {"http://example.com:0/", "port '0' is not 1 to 65535"},
        {"http://example.com:99999/", "port '99999' is not 1 to 65535"},
        {"http:///events", "names no host"},
        {"https://:8080/events", "names no host"},
    };
    E2E::Sandbox sandbox;
    for (const auto& [url, reason] : refused) {
        SCOPED_TRACE(url);
        const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "1", "--analytics-url", url});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
    }
    LoopbackServer endpoint;
    std::string upper = endpoint.Url();
    upper.replace(0, 4, "HTTP");
    const auto input = sandbox.WriteInput("start.jsonl", {Tap(5), Release(6)});
    const E2E::Run run = sandbox.Overhead(
        {"--headless", "--frames", "60", "--input", input.string(), "--analytics-url", upper});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(endpoint.Requests().size(), 1u) << "delivered to " << upper;
}

}  // namespace

// A queued call that no request can carry (not UTF-8) is set aside, the next is delivered, and
// `overhead analytics` counts what was set aside.
TEST(EconomyFlowTest, AnUnsendableQueuedCallIsSetAsideAndDeliveryGoesOn) {
    E2E::Sandbox sandbox;
    LoopbackServer endpoint;
    {
        Engine::SqlitePreferences prefs(sandbox.DataDir());
        Engine::AnalyticsQueue(prefs.FilePath()).Append("{\"level\":\"Level\xff\"}");
    }
    const auto input = sandbox.WriteInput("start.jsonl", {Tap(5), Release(6)});
    const E2E::Run play = sandbox.Overhead(
        {"--headless", "--frames", "60", "--input", input.string(), "--analytics-url", endpoint.Url()});
    ASSERT_EQ(play.exitCode, 0) << play.output;
    ASSERT_EQ(endpoint.Requests().size(), 1u);
    EXPECT_EQ(json::parse(LoopbackServer::Body(endpoint.Requests()[0]))["call"], "level_started");
    const E2E::Run listed = sandbox.Overhead({"analytics", "--data-dir", sandbox.DataDir().string()}, false);
    EXPECT_EQ(listed.output,
              "0 analytics calls queued\n1 call that could not be sent is set aside (table "
              "analytics_dead_letter)\n");
}

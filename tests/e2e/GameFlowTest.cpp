// The game loop driven through the real executable: start, win and continue, lose and restart,
// saved progress across runs, bad content, and determinism.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;

namespace {

using E2E::Click;
using E2E::Key;
using E2E::Release;
using E2E::Tap;

// Joins each load into "scene/mode" in trace order, so a test can compare the whole sequence at
// once. A scene loaded twice, out of order or in the wrong mode changes the vector.
std::vector<std::string> Loads(const E2E::Run& run) {
    std::vector<std::string> scenes;
    for (const json& line : run.Find("scene_load"))
        scenes.push_back(line["scene"].get<std::string>() + "/" + line["mode"].get<std::string>());
    return scenes;
}

// Reads the zone's sky colour that the camera showed at a level start: the trace has no colour,
// so the zone index written is the evidence (see the zone test).
std::vector<int> ZoneWrites(const E2E::Run& run) {
    // The trace lines read here are writes, so a start that keeps its zone adds nothing. The
    // vector therefore holds one entry for each advance, not one for each level.
    std::vector<int> zones;
    for (const json& line : run.Find("pref", {{"key", "_zone_color"}}))
        zones.push_back(line["value"].get<int>());
    return zones;
}

}  // namespace

// The second tap, at frame 40, falls when the level is already running. If a touch could start the
// level again, GameStart would be raised twice.
TEST(GameFlow, StartsOnTheMainPanelAndTheFirstTouchStartsLevelOne) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("input.jsonl", {Tap(30), Release(31), Tap(40), Release(41)});
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "60", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Loads(run), (std::vector<std::string>{"Game/single", "Level1/additive"}));
    const int loaded = run.IndexOf("raise", {{"event", "LevelLoaded"}});
    const int mainPanel = run.IndexOf("panel", {{"panel", "Main"}});
    // IndexOf gives a negative number when nothing matches. Without this check a missing
    // LevelLoaded would let the comparison of start with loaded pass.
    ASSERT_GE(loaded, 0);
    ASSERT_GE(mainPanel, 0);
    EXPECT_EQ(run.Find("raise", {{"event", "GameStart"}}).size(), 1u)
        << "only the first touch starts the game";
    const int start = run.IndexOf("raise", {{"event", "GameStart"}});
    EXPECT_GT(start, loaded);
    // The third argument is where the search begins, so a panel or label traced before the start
    // does not count.
    EXPECT_GE(run.IndexOf("panel", {{"panel", "InGame"}}, start), 0);
    EXPECT_GE(run.IndexOf("label", {{"text", "Level 1"}}, start), 0);
    // The closing line shows that the run wrote its trace through to its end.
    EXPECT_EQ(run.trace.back()["kind"], "end");
}

// Frame 20 starts the level, F1 wins it at 40 and the button is clicked at 60. The remaining 60
// frames leave room for the reload to show in the trace.
TEST(GameFlow, WinThenContinueSavesBeforeTheReloadAndTheNextRunResumes) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput(
        "win.jsonl", {Tap(20), Release(21), Key(40, "F1"), Click(59, "Canvas/SuccessPanel"),
                      Click(60, "Canvas/SuccessPanel/ContinueButton")});
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--frames", "120", "--debug-keys", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int won = run.IndexOf("raise", {{"event", "GameWon"}});
    ASSERT_GE(won, 0);
    EXPECT_GE(run.IndexOf("panel", {{"panel", "Success"}}, won), 0);
    // A new sandbox starts at index 0, so one win must write 1. Searching from the win leaves out
    // writes made while the first level was starting.
    const int savedLevel = run.IndexOf("pref", {{"key", "level"}, {"value", 1}}, won);
    const int savedVirtual = run.IndexOf("pref", {{"key", "virtualLevel"}, {"value", 1}}, won);
    const int reload = run.IndexOf("scene_load", {{"scene", "Game"}}, won);
    ASSERT_GE(savedLevel, 0);
    ASSERT_GE(savedVirtual, 0);
    ASSERT_GE(reload, 0);
    // Trace indices follow the order of events, so a smaller index means the save came first. If
    // the reload came before the save, the scene would be set up from the old progress.
    EXPECT_LT(savedLevel, reload);
    EXPECT_LT(savedVirtual, reload);
    EXPECT_GE(run.IndexOf("scene_load", {{"scene", "Level2"}}, reload), 0);

    // The same sandbox keeps its data directory between runs, so this second process knows of the
    // win only through what the first one saved. Ten frames are enough, as just the opening loads
    // matter.
    const E2E::Run next = sandbox.Overhead({"--headless", "--frames", "10"});
    EXPECT_EQ(Loads(next), (std::vector<std::string>{"Game/single", "Level2/additive"}));
}

TEST(GameFlow, LossThenRestartPlaysTheSameLevelWithIndicesUnchanged) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput(
        "lose.jsonl", {Tap(20), Release(21), Key(40, "F2"), Click(60, "Canvas/FailPanel/RestartButton")});
    const E2E::Run run =
        sandbox.Overhead({"--headless", "--frames", "120", "--debug-keys", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int lost = run.IndexOf("raise", {{"event", "GameLost"}});
    ASSERT_GE(lost, 0);
    EXPECT_GE(run.IndexOf("panel", {{"panel", "Fail"}}, lost), 0);
    EXPECT_EQ(Loads(run),
              (std::vector<std::string>{"Game/single", "Level1/additive", "Game/single", "Level1/additive"}));
    // This holds both when a key is never written and when 0 is written again. It fails as soon as
    // a loss moves one of the indices on.
    for (const char* key : {"level", "chapter", "virtualLevel"}) {
        for (const json& write : run.Find("pref", {{"key", key}})) EXPECT_EQ(write["value"], 0) << key;
    }
}

// F1 is pressed at the same frame as in the winning test, but without --debug-keys, and 20 frames
// follow in which a win could still show.
TEST(GameFlow, DebugKeysAreOffByDefault) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput("keys.jsonl", {Tap(20), Release(21), Key(40, "F1")});
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "60", "--input", input.string()});
    EXPECT_TRUE(run.Find("raise", {{"event", "GameWon"}}).empty());
}

TEST(GameFlow, ZonesFollowTheRunningNumberAcrossRunsAndRestarts) {
    // A change every 3 levels: running number 0 advances to zone 1, 1 and 2 do not, 3 advances
    // again; restarting on 3 advances once more, wrapping at the end of the shipped palette.
    const json zoning = json::parse(std::ifstream(GameTest::ContentRoot() / "assets/zones/Zoning.json"));
    const int zones = static_cast<int>(zoning["fields"]["skyboxColors"].size());
    // The first run expects the literal zones 1 and 2. With a palette of two, the second advance
    // would wrap to 0 and the expectation would not hold.
    ASSERT_GE(zones, 3);
    E2E::Sandbox sandbox;
    std::vector<json> actions;
    int frame = 10;
    // Each round takes 80 frames: the first taps at 10, wins at 20 and continues at 30, and the
    // next taps at 90. After three rounds frame is 250, which is also the length of the run.
    for (int level = 0; level < 3; ++level) {
        actions.push_back(Tap(frame));
        actions.push_back(Release(frame + 1));
        actions.push_back(Key(frame + 10, "F1"));
        actions.push_back(Click(frame + 19, "Canvas/SuccessPanel"));
        actions.push_back(Click(frame + 20, "Canvas/SuccessPanel/ContinueButton"));
        frame += 80;
    }
    const auto input = sandbox.WriteInput("zones.jsonl", actions);
    const E2E::Run run = sandbox.Overhead(
        {"--headless", "--frames", std::to_string(frame), "--debug-keys", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The third continue, at frame 190, brings up running number 3, and no tap follows it. The
    // write of 2 therefore belongs to the level being set up, not to the first touch.
    EXPECT_EQ(ZoneWrites(run), (std::vector<int>{1, 2})) << "running numbers 0 and 3 advance the zone";

    const auto restart = sandbox.WriteInput(
        "restart.jsonl", {Tap(10), Release(11), Key(20, "F2"), Click(30, "Canvas/FailPanel/RestartButton")});
    const E2E::Run again =
        sandbox.Overhead({"--headless", "--frames", "90", "--debug-keys", "--input", restart.string()});
    // The first start writes 3 and the restart 4, each wrapped to the palette. Three colours give
    // 0 and 1, four give 3 and 0, five give 3 and 4.
    EXPECT_EQ(ZoneWrites(again), (std::vector<int>{3 % zones, 4 % zones}))
        << "each start on running number 3 advances";
}

TEST(GameFlow, BadContentExitsWithThreeNamingTheFileAndPathAndTouchesNothing) {
    E2E::Sandbox sandbox;
    // The test overwrites a content file, so it works on a copy and leaves the shipped tree as it
    // was for the other tests.
    const std::filesystem::path content = sandbox.Dir() / "content";
    std::filesystem::copy(GameTest::ContentRoot(), content, std::filesystem::copy_options::recursive);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the game starts.
    std::ofstream(content / "assets/zones/Zoning.json")
        << R"({"type": "GameAssets.Scripts.Zoning", "fields": {"levelIndexToChangeZone": "three"}})";
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "5", "--content", content.string()});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("assets/zones/Zoning.json:/fields/levelIndexToChangeZone"), std::string::npos)
        << run.output;
    // With no preferences file created, the content must have been refused before any progress was
    // stored.
    EXPECT_FALSE(std::filesystem::exists(sandbox.DataDir() / "prefs.sqlite3"));

    const E2E::Run validate = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(validate.exitCode, 3);
}

// A build may ship the navigation tiles of its content's start beside the content (the browser
// build bakes them when it is built): a first run on a new device then bakes none, so it saves
// none of its own.
TEST(GameFlow, TilesShippedBesideTheContentSpareAFirstRunItsBaking) {
    E2E::Sandbox sandbox;
    const std::filesystem::path content = sandbox.Dir() / "content";
    std::filesystem::copy(GameTest::ContentRoot(), content, std::filesystem::copy_options::recursive);
    // The baking run gets a data directory of its own. If it shared the sandbox's, the later run
    // would find tiles there and would no longer stand for a new device.
    const std::filesystem::path builder = sandbox.Dir() / "builder";
    const E2E::Run bake = sandbox.Overhead(
        {"--headless", "--frames", "1", "--content", content.string(), "--data-dir", builder.string()},
        false);
    ASSERT_EQ(bake.exitCode, 0) << bake.output;
    ASSERT_TRUE(std::filesystem::exists(builder / "navmesh-tiles.cache")) << "a run with no tiles bakes them";
    std::filesystem::copy_file(builder / "navmesh-tiles.cache", content / "navmesh-tiles.cache");

    const E2E::Run first = sandbox.Overhead({"--headless", "--frames", "60", "--content", content.string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // The preferences file proves that this run did save into the directory, so the missing tile
    // cache below means that no tiles were saved, not that nothing was.
    EXPECT_TRUE(std::filesystem::exists(sandbox.DataDir() / "prefs.sqlite3"));
    EXPECT_FALSE(std::filesystem::exists(sandbox.DataDir() / "navmesh-tiles.cache"))
        << "the first run baked tiles the content came with";
}

TEST(GameFlow, BadArgumentsExitWithTwo) {
    E2E::Sandbox sandbox;
    EXPECT_EQ(sandbox.Overhead({"--frames", "many"}, false).exitCode, 2);
    EXPECT_EQ(sandbox.Overhead({"--no-such-option"}, false).exitCode, 2);
    // The line is well-formed JSON with a frame, so what is refused is the unknown action name.
    const auto input = sandbox.WriteInput("bad.jsonl", {{{"frame", 3}, {"action", "dance"}}});
    EXPECT_EQ(sandbox.Overhead({"--headless", "--input", input.string()}).exitCode, 2);
    // The harness defaults are switched off here, so the data directory is passed by hand along
    // with a trace path whose parent directories do not exist.
    const E2E::Run unwritable =
        sandbox.Overhead({"--headless", "--frames", "1", "--data-dir", sandbox.DataDir().string(), "--trace",
                          (sandbox.Dir() / "no/such/dir/trace.jsonl").string()},
                         false);
    EXPECT_EQ(unwritable.exitCode, 2) << unwritable.output;
    EXPECT_NE(unwritable.output.find("trace.jsonl"), std::string::npos) << unwritable.output;
}

TEST(GameFlow, SameContentInputAndSeedGiveTheSameTrace) {
    // Each run needs its own sandbox: the first one saves a win, and a second run on the same data
    // would open on Level2 and trace something else.
    E2E::Sandbox first, second;
    const auto input = first.WriteInput(
        "input.jsonl", {Tap(20), Release(21), Key(40, "F1"), Click(59, "Canvas/SuccessPanel"),
                        Click(60, "Canvas/SuccessPanel/ContinueButton")});
    const std::vector<std::string> args{"--headless", "--frames",     "150",     "--seed",
                                        "7",          "--debug-keys", "--input", input.string()};
    const E2E::Run a = first.Overhead(args);
    const E2E::Run b = second.Overhead(args);
    // Two runs that traced nothing would also compare equal, so an empty trace is ruled out first.
    ASSERT_FALSE(a.traceText.empty());
    EXPECT_EQ(a.traceText, b.traceText);
}

TEST(GameFlow, TheJoystickFollowsAHeldFingerAndTheArrowKeys) {
    E2E::Sandbox sandbox;
    const auto input = sandbox.WriteInput(
        "joystick.jsonl", {Tap(20),
                           Release(21),
                           {{"frame", 30}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 600}},
                           {{"frame", 31}, {"action", "finger_move"}, {"id", 0}, {"x", 690}, {"y", 600}},
                           Release(32),
                           {{"frame", 40}, {"action", "key_down"}, {"key", "ArrowUp"}},
                           {{"frame", 41}, {"action", "key_up"}, {"key", "ArrowUp"}}});
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "50", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto moves = run.Find("joystick");
    // The four lines are the drag, its release, the arrow pressed and the arrow released. The
    // opening tap and the finger going down at frame 30 add none, as neither moves the stick.
    ASSERT_EQ(moves.size(), 4u) << run.traceText;
    // The finger goes from x 540 to 690 at the same height, so 150 to the right reads as 1.0 and
    // the vertical axis stays at 0.
    EXPECT_EQ(moves[0]["h"], 1.0) << "a drag of the full handle range to the right";
    EXPECT_EQ(moves[0]["v"], 0.0);
    EXPECT_EQ(moves[1]["h"], 0.0) << "released";
    EXPECT_EQ(moves[2]["v"], 1.0) << "the up arrow reads as the same full deflection";
    EXPECT_EQ(moves[3]["v"], 0.0);
}

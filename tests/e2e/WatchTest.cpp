// `overhead --watch`: edits of the level in play, made on disk while the game runs, reload it in
// place or, when they break the content, are shown and kept out of the game.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Written in one go, as an editor saves.
void Write(const fs::path& file, const std::string& text) {
    const fs::path part = file.string() + ".part";
    std::ofstream(part) << text;
    fs::rename(part, file);
}

// An object whose creation raises the probe channel, so the trace shows which content was built.
json Probe(const char* name) {
    return {{"name", name},
            {"components",
             {{{"type", "VornFramework.AwakeRaiser"},
               {"fields",
                {{"onHappened", {{{"target", "assets/channels/WatchProbe"}, {"operation", "Raise"}}}}}}}}}};
}

int Instances(const json& value, const std::string& templatePath) {
    int count = 0;
    if (value.is_object() && value.value("template", "") == templatePath) ++count;
    if (value.is_structured()) {
        for (const json& item : value) count += Instances(item, templatePath);
    }
    return count;
}

constexpr const char* ProbeChannel = "assets/channels/WatchProbe";

// The camera poses of a reload when it was asked and once the fresh level has run.
void ExpectCameraKept(const E2E::Run& run, int reload) {
    const json& asked = run.trace[static_cast<size_t>(reload)]["camera"];
    const int done = run.IndexOf("watch_reloaded", json::object(), reload);
    ASSERT_GE(done, 0);
    const json& after = run.trace[static_cast<size_t>(done)]["camera"];
    ASSERT_TRUE(asked.is_object());
    for (const char* part : {"position", "rotation"}) {
        for (size_t axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(asked[part][axis].get<double>(), after[part][axis].get<double>(), 1e-4)
                << part << " " << axis;
        }
    }
}

int Count(const E2E::Run& run, const char* kind, const json& match, int from, int to) {
    int count = 0;
    for (int i = from; i < to; ++i) {
        const json& line = run.trace[static_cast<size_t>(i)];
        if (line.value("kind", "") != kind) continue;
        bool all = true;
        for (const auto& [key, value] : match.items()) all = all && line.contains(key) && line[key] == value;
        count += all ? 1 : 0;
    }
    return count;
}

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
        std::ofstream(content / "assets/channels/WatchProbe.json") << R"({"type": "Tessel.GameEvent"})";
        original = E2E::ReadJson(level);
    }

    // A headless watched run with `arguments` that takes one good edit of the level (a probe
    // more) made once the watch follows it; returns once the run has ended.
    E2E::Run RunWithOneEdit(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"--headless", "--watch", "--content", content.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const auto live = sandbox.Start(all);
        if (!live->WaitFor("watching Level1")) return live->Finish();
        json edited = original;
        edited["objects"].push_back(Probe("ProbeA"));
        Write(level, edited.dump(2));
        EXPECT_TRUE(live->WaitFor("reloaded Level1"));
        return live->Finish();
    }

    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    const fs::path level = content / "scenes/Level1.json";
    json original;
};

// One session as a designer has it: a good edit; a save cut off mid-write, and a template edit
// made while the level file is still broken; a field no component has; the fix.
TEST_F(WatchTest, ReloadsGoodEditsInPlaceAndShowsTheProblemsOfBadOnes) {
    const auto live =
        sandbox.Start({"--headless", "--watch", "--frames", "720", "--content", content.string()});
    ASSERT_TRUE(live->WaitFor("watching Level1"));

    json edited = original;
    edited["objects"].push_back(Probe("ProbeA"));
    Write(level, edited.dump(2));
    ASSERT_TRUE(live->WaitFor("reloaded Level1"));

    Write(level, edited.dump(2).substr(0, 200));
    ASSERT_TRUE(live->WaitFor("not reloaded"));
    const fs::path crate = content / "templates/throwables/Crate.json";
    json crateTemplate = E2E::ReadJson(crate);
    crateTemplate["object"]["children"].push_back(Probe("CrateProbe"));
    Write(crate, crateTemplate.dump(2));
    ASSERT_TRUE(live->WaitFor("reloaded Level1"));

    json unknownField = edited;
    unknownField["objects"].back()["components"][0]["fields"]["onHapened"] = json::array();
    Write(level, unknownField.dump(2));
    ASSERT_TRUE(live->WaitFor("not reloaded"));
    edited["objects"].back()["name"] = "ProbeB";
    Write(level, edited.dump(2));
    ASSERT_TRUE(live->WaitFor("reloaded Level1"));
    const E2E::Run run = live->Finish();
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const int end = static_cast<int>(run.trace.size());
    const int first = run.IndexOf("watch_reload");
    const int brokenHalf = run.IndexOf("watch_problems", json::object(), first + 1);
    const int templated = run.IndexOf("watch_reload", json::object(), brokenHalf + 1);
    const int brokenField = run.IndexOf("watch_problems", json::object(), templated + 1);
    const int fixed = run.IndexOf("watch_reload", json::object(), brokenField + 1);
    ASSERT_TRUE(first >= 0 && brokenHalf > first && templated > brokenHalf && brokenField > templated &&
                fixed > brokenField)
        << run.traceText;

    // Each reload builds the level from the content as last taken: the probe is not there before
    // the first edit; the template edit brings a probe into every crate of the level as it was
    // last taken, not as the broken file on disk has it.
    const json probe = {{"channel", ProbeChannel}};
    const int crates = Instances(edited, "templates/throwables/Crate");
    EXPECT_EQ(Count(run, "raise", probe, 0, first), 0);
    EXPECT_EQ(Count(run, "raise", probe, first, brokenHalf), 1);
    EXPECT_EQ(Count(run, "raise", {{"event", "LevelLoaded"}}, first, brokenHalf), 1)
        << "the fresh level is announced";
    EXPECT_EQ(run.trace[static_cast<size_t>(templated)]["files"],
              json::array({"templates/throwables/Crate.json"}));
    EXPECT_EQ(Count(run, "raise", probe, templated, brokenField), crates + 1);
    EXPECT_EQ(Count(run, "raise", probe, fixed, end), crates + 1);

    // A refused edit reaches nothing, and its problems name the file and the JSON path.
    EXPECT_EQ(Count(run, "scene_load", {{"scene", "Level1"}}, brokenHalf, templated), 0);
    EXPECT_EQ(Count(run, "scene_load", {{"scene", "Level1"}}, brokenField, fixed), 0);
    const json& half = run.trace[static_cast<size_t>(brokenHalf)]["problems"];
    ASSERT_FALSE(half.empty());
    EXPECT_EQ(half[0]["file"], "scenes/Level1.json");
    EXPECT_NE(half[0]["message"].get<std::string>().find("JSON"), std::string::npos) << half;
    const json& field = run.trace[static_cast<size_t>(brokenField)]["problems"];
    ASSERT_EQ(field.size(), 1u) << field;
    EXPECT_EQ(field[0]["file"], "scenes/Level1.json");
    EXPECT_EQ(field[0]["jsonPath"],
              "/objects/" + std::to_string(edited["objects"].size() - 1) + "/components/0/fields/onHapened");
    EXPECT_NE(run.output.find("scenes/Level1.json:/objects/"), std::string::npos) << run.output;

    // The overlay lists the problems and the next good edit clears it.
    const auto overlay = run.Find("label", {{"object", "WatchProblems/Panel/Problems"}});
    ASSERT_EQ(overlay.size(), 4u) << run.traceText;
    EXPECT_NE(overlay[0]["text"].get<std::string>().find("scenes/Level1.json"), std::string::npos);
    EXPECT_EQ(overlay[1]["text"], "");
    EXPECT_NE(overlay[2]["text"].get<std::string>().find("/fields/onHapened"), std::string::npos);
    EXPECT_EQ(overlay[3]["text"], "");

    // In place: the game scene (character, cameras) is never reloaded, the view does not move, and
    // nothing saved (level, colour zone) changes.
    EXPECT_EQ(run.Find("scene_load", {{"scene", "Game"}}).size(), 1u);
    EXPECT_EQ(Count(run, "pref", json::object(), first, end), 0);
    EXPECT_EQ(run.Find("scene_load", {{"scene", "Level1"}}).size(), 4u);
    for (int reload : {first, templated, fixed}) ExpectCameraKept(run, reload);
    // A level not yet started is rebuilt waiting for its start.
    EXPECT_EQ(run.trace[static_cast<size_t>(first)]["started"], false);
    EXPECT_TRUE(run.Find("raise", {{"event", "GameStart"}}).empty());
}

// A level reloaded after its start plays on: the character, started once, walks up to the fresh
// level's first enemy and stops within its follow distance but out of reach, so only a chase
// ends the level. The rest of the game does not hear a second start.
TEST_F(WatchTest, AStartedLevelReloadsInPlay) {
    // Level1 teaches: its first crate lies straight ahead and its first enemy waits for a first
    // throw. Here the walk meets an enemy that chases as every other does, empty-handed.
    for (json& object : original["objects"]) {
        if (object["name"] == "Platforms") {
            for (json& child : object["children"][0]["children"]) child.erase("overrides");
        }
        if (object["name"] == "Throwables") {
            for (json& child : object["children"]) {
                if (child["name"] == "Crate1") child["position"] = {-3, 0.5, 5};
            }
        }
    }
    Write(level, original.dump(2));
    // The tap comes before the watch has looked at the files, so the edit comes after the start.
    const fs::path input =
        sandbox.WriteInput("walk.jsonl", {E2E::Tap(3),
                                          E2E::Release(5),
                                          {{"frame", 300}, {"action", "joystick"}, {"h", 0}, {"v", 1}},
                                          {{"frame", 410}, {"action", "joystick"}, {"h", 0}, {"v", 0}}});
    const E2E::Run run = RunWithOneEdit({"--frames", "900", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const int reload = run.IndexOf("watch_reload");
    const int reloaded = run.IndexOf("watch_reloaded", json::object(), reload);
    const int walk = run.IndexOf("joystick", {{"v", 1}});
    const int started = run.IndexOf("raise", {{"event", "GameStart"}});
    ASSERT_TRUE(started >= 0 && reload > started && reloaded > reload && walk > reloaded) << run.traceText;
    EXPECT_EQ(run.trace[static_cast<size_t>(reload)]["started"], true);
    ExpectCameraKept(run, reload);

    // The fresh level alone hears its start, after it is announced; the lost level is the one
    // built from the edit, caught by its enemy.
    const int announced = run.IndexOf("raise", {{"event", "LevelLoaded"}}, reload);
    const int restarted = run.IndexOf("raise", {{"event", "GameStart"}}, reload);
    EXPECT_TRUE(announced > reload && restarted > announced) << run.traceText;
    EXPECT_EQ(Count(run, "raise", {{"event", "GameStart"}}, reload, static_cast<int>(run.trace.size())), 1);
    EXPECT_GT(run.IndexOf("raise", {{"event", "GameLost"}}, walk), walk)
        << "the fresh level's enemy did not chase";
    EXPECT_EQ(Count(run, "raise", {{"channel", ProbeChannel}}, reload, static_cast<int>(run.trace.size())),
              1);

    // One start for analytics, queued once; the panels shown on the start are not shown again.
    const E2E::Run queued = sandbox.Overhead({"analytics", "--data-dir", sandbox.DataDir().string()}, false);
    EXPECT_EQ(queued.output,
              "1 {\"call\":\"level_started\",\"level\":\"Level0\"}\n"
              "2 {\"call\":\"level_finished\",\"completed\":false,\"score\":0.0,\"level\":\"Level0\"}\n"
              "2 analytics calls queued\n");
    EXPECT_EQ(run.Find("panel", {{"panel", "InGame"}}).size(), 1u) << run.traceText;
}

// A level already lost stays over when it is reloaded: nothing starts it again, so nothing can
// lose it a second time.
TEST_F(WatchTest, AnEndedLevelReloadsWaitingForARestart) {
    const fs::path input =
        sandbox.WriteInput("lose.jsonl", {E2E::Tap(3), E2E::Release(5), E2E::Key(8, "F2")});
    const E2E::Run run = RunWithOneEdit({"--debug-keys", "--frames", "240", "--input", input.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const int lost = run.IndexOf("raise", {{"event", "GameLost"}});
    const int reload = run.IndexOf("watch_reload");
    ASSERT_TRUE(lost >= 0 && reload > lost) << run.traceText;
    EXPECT_EQ(run.trace[static_cast<size_t>(reload)]["started"], false);
    EXPECT_EQ(run.IndexOf("raise", {{"event", "GameStart"}}, reload), -1);
}

// In the window the problems show as a dark red panel across the top of the screen.
TEST_F(WatchTest, TheWindowShowsTheProblemsAcrossTheTop) {
    const std::string xvfb = E2E::XvfbWrapper();
    if (xvfb.empty()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    const fs::path shot = sandbox.Dir() / "shot.png";
    const auto live = sandbox.Start(
        {"--watch", "--frames", "240", "--screenshot", shot.string(), "--content", content.string()}, xvfb);
    ASSERT_TRUE(live->WaitFor("watching Level1"));
    Write(level, original.dump(2).substr(0, 200));
    ASSERT_TRUE(live->WaitFor("not reloaded"));
    const E2E::Run run = live->Finish();
    ASSERT_EQ(run.exitCode, 0) << run.output;

    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(shot.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr) << "no readable PNG at " << shot;
    // A band below the top edge, clear of the panel's rounded ends and its lines of text.
    int red = 0, all = 0;
    for (int y = height / 96; y < height / 48; ++y) {
        for (int x = width / 10; x < width * 9 / 10; ++x, ++all) {
            const unsigned char* p =
                rgb + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            red += p[0] > p[1] + 40 && p[0] > p[2] + 40 && p[0] < 160 ? 1 : 0;
        }
    }
    stbi_image_free(rgb);
    EXPECT_GT(red, all * 9 / 10) << red << " of " << all << " pixels";
}

}  // namespace

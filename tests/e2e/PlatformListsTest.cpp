// `overhead platforms` writes each platform's enemy list from the level hierarchy, and
// `overhead validate` rejects a stored list that does not match it (the game still plays it).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Harness.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Returns a reference into `level`, not a copy, so a change made through it edits the caller's
// document. Only direct children of the "Platforms" root are searched.
json& Platform(json& level, const std::string& name) {
    for (json& root : level["objects"]) {
        if (root["name"] != "Platforms") continue;
        for (json& platform : root["children"]) {
            if (platform["name"] == name) return platform;
        }
    }
    throw std::runtime_error("fixture: no platform " + name);
}

// The stored list itself, by reference: the test reads it to compare and also assigns through it.
json& Enemies(json& platform) {
    for (json& component : platform["components"]) {
        if (component["type"] == "GameAssets.Scripts.Platform") return component["fields"]["enemies"];
    }
    throw std::runtime_error("fixture: no Platform component");
}

// One list entry as the tool writes it. Entries are compared whole, so an extra or missing key
// fails too.
json Listed(const char* path) { return {{"object", path}, {"component", "GameAssets.Scripts.Enemy"}}; }

}  // namespace

TEST(PlatformLists, TheToolWritesTheActiveEnemiesUnderEachPlatformAndValidateRejectsTheListsUntilThen) {
    E2E::Sandbox sandbox;
    // The untouched content must pass first, or the later exit code 3 could not be put down to the
    // edits below.
    const E2E::Run shipped = sandbox.Overhead({"validate"}, false);
    ASSERT_EQ(shipped.exitCode, 0) << shipped.output;

    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    const fs::path levelFile = content / "scenes/Level1.json";
    json level = E2E::ReadJson(levelFile);
    // A second enemy placed under Platform1, and Platform2's second enemy switched off.
    json& one = Platform(level, "Platform1");
    // A copy, put at index 1, right behind the enemy it was copied from, so that hierarchy order
    // gives Enemy1, Enemy2.
    json added = one["children"][0];
    added["name"] = "Enemy2";
    one["children"].insert(one["children"].begin() + 1, added);
    Platform(level, "Platform2")["children"][1]["active"] = false;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next run reads it.
    std::ofstream(levelFile) << level.dump(2);

    const E2E::Run stale = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(stale.exitCode, 3) << stale.output;
    // The numbers are positions in Level1.json, so reordering its roots, platforms or components
    // changes the expected text.
    for (const char* problem : {"scenes/Level1.json:/objects/4/children/0/components/1: the enemies list of "
                                "platform 'Platforms/Platform1' does not match",
                                "scenes/Level1.json:/objects/4/children/1/components/1: the enemies list of "
                                "platform 'Platforms/Platform2' does not match"}) {
        EXPECT_NE(stale.output.find(problem), std::string::npos) << stale.output;
    }
    const E2E::Run played = sandbox.Overhead({"--headless", "--frames", "5", "--content", content.string()});
    EXPECT_EQ(played.exitCode, 0) << "the game still plays the stored lists: " << played.output;

    const E2E::Run rewrite = sandbox.Overhead({"platforms", "--content", content.string()}, false);
    ASSERT_EQ(rewrite.exitCode, 0) << rewrite.output;
    EXPECT_NE(rewrite.output.find("2 platform lists rewritten."), std::string::npos) << rewrite.output;
    json written = E2E::ReadJson(levelFile);
    EXPECT_EQ(Enemies(Platform(written, "Platform1")),
              json::array({Listed("Platforms/Platform1/Enemy1"), Listed("Platforms/Platform1/Enemy2")}))
        << "in hierarchy order";
    EXPECT_EQ(Enemies(Platform(written, "Platform2")), json::array({Listed("Platforms/Platform2/Enemy1")}))
        << "an inactive enemy is left out";
    // With the old lists put back in memory, any difference left is something else the tool
    // changed. This must follow the two list checks, as it overwrites what they read.
    Enemies(Platform(written, "Platform1")) = Enemies(Platform(level, "Platform1"));
    Enemies(Platform(written, "Platform2")) = Enemies(Platform(level, "Platform2"));
    EXPECT_EQ(written, level) << "nothing else in the file changes";

    // The file on disk still holds the tool's lists, as only `written` was altered.
    const E2E::Run clean = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
}

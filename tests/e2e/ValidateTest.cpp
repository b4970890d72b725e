// `overhead validate` on the shipped content and on copies broken one rule at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Harness.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

json Read(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

void Write(const fs::path& file, const json& value) { std::ofstream(file) << value.dump(2); }

struct Breakage {
    const char* name;
    const char* file;                      // relative to the content folder
    std::function<void(json&)> edit;
    const char* expected;                  // a piece of the printed problem
};

json& Root(json& scene, const std::string& object) {
    for (json& o : scene["objects"]) {
        if (o["name"] == object) return o;
    }
    throw std::runtime_error("fixture: no root object " + object);
}

json& Component(json& scene, const std::string& object, const std::string& type) {
    for (json& c : Root(scene, object)["components"]) {
        if (c["type"] == type) return c;
    }
    throw std::runtime_error("fixture: no " + type + " on " + object);
}

const Breakage breakages[] = {
    {"MissingEventType", "scenes/Game.json",
     [](json& s) { Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"].erase(2); },
     "scenes/Game.json:/objects/1/components/0/fields/events: GameLost is registered 0 times"},
    {"DuplicateEventType", "scenes/Game.json",
     [](json& s) {
         auto& events = Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"];
         events.push_back(events[0]);
     },
     "GameStart is registered 2 times"},
    {"LevelLoadedNotTheLoaders", "scenes/Game.json",
     [](json& s) {
         Component(s, "Managers", "GameAssets.Scripts.EventManager")["fields"]["events"][4]["gameEvent"] =
             "assets/channels/GameEnd";
     },
     "the LevelLoaded entry must name the level loader's channel"},
    {"LevelSceneOutOfPlace", "project.json",
     [](json& p) { std::swap(p["buildScenes"][1], p["buildScenes"][2]); },
     "project.json:/buildScenes/1: level 1 needs the scene \"Level1\" at build position 1"},
    {"EmptyChapter", "assets/levels/GameLevelSystem.json",
     [](json& a) { a["fields"]["levels"].push_back({{"levels", json::array()}}); },
     "assets/levels/GameLevelSystem.json:/fields/levels/2/levels: a chapter needs at least one level"},
    {"ShortFogPalette", "assets/zones/Zoning.json", [](json& a) { a["fields"]["fogColors"].erase(2); },
     "assets/zones/Zoning.json:/fields/fogColors"},
    {"ZoneStepZero", "assets/zones/Zoning.json", [](json& a) { a["fields"]["levelIndexToChangeZone"] = 0; },
     "assets/zones/Zoning.json:/fields/levelIndexToChangeZone"},
    {"SecondMainPanel", "scenes/Game.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             if (o["name"] != "Canvas") continue;
             json copy = o["children"][0];
             copy["name"] = "SecondMainPanel";  // its references still name the first one
             o["children"].push_back(copy);
         }
     },
     "exactly one Main panel below it, found 2"},
    {"PoolWithoutTemplate", "scenes/Game.json",
     [](json& s) { Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0].erase("Template"); },
     "scenes/Game.json:/objects/2/components/0/fields/pools/0/Template: the pool 'Hit' needs a template"},
    {"RagdollPartOfAnotherCharacter", "scenes/Level1.json",
     [](json& s) {
         s["objects"].push_back({{"template", "templates/characters/Enemy"}, {"name", "EnemyA"}});
         s["objects"].push_back(
             {{"template", "templates/characters/Enemy"},
              {"name", "EnemyB"},
              {"overrides", {{{"path", "."},
                              {"type", "GameAssets.Scripts.RagdollController"},
                              {"fields", {{"colliders", {{{"object", "EnemyA"}, {"component", "Engine.CapsuleCollider"}}}}}}}}}});
     },
     "'EnemyA' is not part of the character 'EnemyB'"},
    // What the game requires of content at run time.
    {"LevelLoaderWithoutZoning", "assets/levels/LevelLoader.json", [](json& a) { a["fields"].erase("zoning"); },
     "assets/levels/LevelLoader.json:/fields/zoning: the level loader needs its zoning"},
    {"ZoningWithoutItsLevelSystem", "assets/zones/Zoning.json", [](json& a) { a["fields"].erase("gameLevelSystem"); },
     "assets/zones/Zoning.json:/fields/gameLevelSystem: the zoning needs its level system"},
    {"LevelSystemWithoutItsPassedChannel", "assets/levels/GameLevelSystem.json", [](json& a) { a["fields"].erase("onLevelPassed"); },
     "assets/levels/GameLevelSystem.json:/fields/onLevelPassed: the level system needs its onLevelPassed channel"},
    {"LevelSystemWithoutChapters", "assets/levels/GameLevelSystem.json", [](json& a) { a["fields"]["levels"] = json::array(); },
     "assets/levels/GameLevelSystem.json:/fields/levels: the level system needs at least one chapter"},
    {"LevelSceneWithoutEnvironmentRoot", "scenes/Level1.json",
     [](json& s) { s["objects"][0]["components"] = json::array(); },
     "scenes/Level1.json:/objects: a level scene needs a root object with a GameAssets.Scripts.EnvironmentRoot"},
    {"ManagersInactive", "scenes/Game.json", [](json& s) { Root(s, "Managers")["active"] = false; },
     "scenes/Game.json:/objects/1/components/1: the GameAssets.Scripts.LevelManager is switched off"},
    {"MainPanelWithoutImage", "scenes/Game.json",
     [](json& s) {
         json& components = Root(s, "Canvas")["children"][0]["components"];
         components.erase(std::find_if(components.begin(), components.end(),
                                       [](const json& c) { return c["type"] == "Engine.Image"; }));
     },
     "the Main panel's object needs an Engine.Image"},
    // Counts the start-up would take a minute and a gigabyte to honour.
    {"PoolOfAMillion", "scenes/Game.json",
     [](json& s) { Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0]["Size"] = 1000000; },
     "scenes/Game.json:/objects/2/components/0/fields/pools/0/Size: the pool 'Hit' makes 1000000 copies in advance; a pool "
     "makes 1 to 1000"},
    {"UpgradeValueMissing", "assets/economy/UpgradeConfig.json",
     [](json& a) { a["fields"]["speedUpgradeValues"].erase(4); },
     "assets/economy/UpgradeConfig.json:/fields/speedUpgradeValues: needs a value for each of the 5 levels"},
    {"UpgradeWithoutPrices", "assets/economy/UpgradeConfig.json",
     [](json& a) { a["fields"]["coinRequiredPower"] = json::array(); },
     "assets/economy/UpgradeConfig.json:/fields/coinRequiredPower: an upgrade needs at least one price"},
    {"AnalyticsEndpointNotWeb", "project.json", [](json& p) { p["analyticsEndpoint"] = "file:///tmp/calls"; },
     "project.json:/analyticsEndpoint: expected an http:// or https:// address"},
    {"TutorialForAMissingLevel", "assets/tutorials/TutorialManager.json",
     [](json& a) { a["fields"]["tutorialData"][1]["level"] = 5; },
     "assets/tutorials/TutorialManager.json:/fields/tutorialData/1/level: the tutorial 'carry' is for level index 5, but "
     "the levels are 0 to 4"},
    {"TutorialPanelWithoutContent", "scenes/Game.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             if (o["name"] != "Canvas") continue;
             for (json& child : o["children"]) {
                 if (child["name"] == "TutorialMove") child["components"][1]["fields"]["content"] = nullptr;
             }
         }
     },
     "/components/1/fields/content: 'content' must be set"},
    {"RaiserTagNotInTheProject", "scenes/Level1.json",
     [](json& s) {
         s["objects"].push_back({{"name", "Gate"},
                                 {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"IsTrigger", true}}}},
                                                 {{"type", "VornFramework.TriggerEnter"}, {"fields", {{"tag", "Ghost"}}}}}}});
     },
     "/components/1/fields/tag: the tag 'Ghost' is not one of the project's tags"},
    {"RunnerWithoutDominoPool", "scenes/Runner.json",
     [](json& s) { Component(s, "Pools", "GameAssets.Scripts.PoolManager")["fields"]["pools"][0]["Name"] = "Dominoes"; },
     "scenes/Runner.json:/objects/3/components/0: the scene 'Runner' holds a stack runner but no pool \"Domino\""},
    {"RunnerWithoutHaptics", "scenes/Runner.json",
     [](json& s) { Root(s, "Managers")["components"].erase(1); },
     "scenes/Runner.json:/objects/3/components/0: the scene 'Runner' holds a stack runner but no HapticManager"},
    {"RunnerWithoutModel", "scenes/Runner.json",
     [](json& s) { Component(s, "Runner", "GameAssets.Scripts.StackController")["fields"].erase("playerModel"); },
     "scenes/Runner.json:/objects/3/components/0/fields/playerModel: 'playerModel' must be set"},
    {"SceneSwitchToAMissingScene", "scenes/Runner.json",
     [](json& s) {
         for (json& o : s["objects"]) {
             if (o["name"] == "Canvas") o["children"][2]["components"][3]["fields"]["sceneName"] = "Menu";
         }
     },
     "scenes/Runner.json:/objects/4/children/2/components/3/fields/sceneName: 'Menu' is not a scene of the build"},
    {"UnknownField", "scenes/Game.json",
     [](json& s) { Component(s, "Main Camera", "Engine.Camera")["fields"]["Zoom"] = 2; },
     "scenes/Game.json:/objects/0/components/0/fields/Zoom: unknown field"},
};

class BrokenContent : public ::testing::TestWithParam<Breakage> {};

}  // namespace

TEST(Validate, ASecondTuningAssetIsRejected) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(OVERHEAD_CONTENT, content, fs::copy_options::recursive);
    fs::copy_file(content / "resources/GameConfig.json", content / "resources/GameConfig2.json");
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("exactly one GameAssets.Scripts.GameConfig in the resources folder, found 2"), std::string::npos)
        << run.output;
}

TEST(Validate, ADirectoryInPlaceOfAPooledTemplateIsRejected) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(OVERHEAD_CONTENT, content, fs::copy_options::recursive);
    fs::remove(content / "templates/effects/Hit.json");
    fs::create_directory(content / "templates/effects/Hit.json");
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("scenes/Game.json:/objects/2/components/0/fields/pools/0/Template: no template 'templates/effects/Hit'"),
              std::string::npos)
        << run.output;
}

TEST(Validate, TheShippedContentIsValid) {
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"validate"}, false);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_P(BrokenContent, IsRejectedAtTheFileAndPath) {
    const Breakage& breakage = GetParam();
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(OVERHEAD_CONTENT, content, fs::copy_options::recursive);
    json document = Read(content / breakage.file);
    breakage.edit(document);
    Write(content / breakage.file, document);
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find(breakage.expected), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Rules, BrokenContent, ::testing::ValuesIn(breakages),
                         [](const auto& info) { return std::string(info.param.name); });

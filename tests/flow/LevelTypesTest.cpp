/*
 * Writes a small game as JSON into a temporary folder, loads it through the content loader and
 * checks that the saved level comes up. The files are written first, then the engine, framework
 * and level types are registered and a chapter is stored in the preferences, and after that the
 * project and its Game scene are loaded. Assets refer to one another by path without the .json
 * ending. The checks at the end read the result from the running game: the loaded scene, the
 * camera colour, the current level and the number of channel raises.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/level/LevelManager.h"
#include "flow/level/LevelTypes.h"
#include "framework/FrameworkTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "platform/render/Camera.h"

using namespace GameAssets::Scripts;
namespace fs = std::filesystem;

namespace {

// A content folder written for one test and removed afterwards.
struct ContentFolder {
    // The test's name keeps folders of different tests apart. There is no current test outside a
    // running one, so a ContentFolder has to be created inside a test body.
    fs::path root = fs::temp_directory_path() /
                    ("overhead-level-types-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    // Clears what a run that ended before its destructor may have left, so stale files cannot join
    // the project.
    ContentFolder() { fs::remove_all(root); }
    ~ContentFolder() { fs::remove_all(root); }

    void Write(const std::string& file, const std::string& text) const {
        // An output stream creates no directories, so the parents must exist before the file is
        // opened.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

}  // namespace

// Every field of the level types is read under its content name, and a game built only from
// content starts the saved level.
TEST(LevelTypes, AGameMadeOfContentStartsTheSavedLevel) {
    ContentFolder content;
    content.Write("project.json", R"({"buildScenes": ["Game", "Level1", "Level2"], "tags": ["MainCamera"]})");
    content.Write("scenes/Game.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "GameAssets.Scripts.LevelManager",
            "fields": {"levelLoader": "assets/levels/LevelLoader", "levelSystem": "assets/levels/GameLevelSystem"}}]},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Engine.Camera"}]}]})");
    for (const std::string level : {"Level1", "Level2"}) {
        content.Write(
            "scenes/" + level + ".json",
            R"({"objects": [{"name": "Environment", "components": [{"type": "GameAssets.Scripts.EnvironmentRoot"}]}]})");
        // The raw string is split around the level name, which gives "sceneNameToLoad": "Level2"
        // for the second file.
        content.Write(
            "assets/levels/" + level + ".json",
            R"({"type": "GameAssets.Scripts.GameLevel", "fields": {"sceneNameToLoad": ")" + level + R"("}})");
    }
    // Two chapters of one level each: chapter 0 holds Level1 and chapter 1 holds Level2.
    content.Write("assets/levels/GameLevelSystem.json",
                  R"({"type": "GameAssets.Scripts.GameLevelSystem", "fields": {
        "levels": [{"levels": ["assets/levels/Level1"]}, {"levels": ["assets/levels/Level2"]}],
        "onLevelsReset": "assets/channels/Reset", "onChapterReset": "assets/channels/Reset",
        "onLevelPassed": "assets/channels/Passed", "onChapterPassed": "assets/channels/Passed",
        "restartChapterIndex": 1, "restartLevelIndex": 0,
        "currentLevelIndexInChapter": 0, "currentChapterIndex": 0, "virtualLevelIndexForUI": 0}})");
    content.Write("assets/levels/LevelLoader.json", R"({"type": "GameAssets.Scripts.LevelLoader", "fields": {
        "levelSystem": "assets/levels/GameLevelSystem", "onNextLevelLoaded": "assets/channels/LevelLoaded",
        "zoning": "assets/levels/Zoning"}})");
    // Each palette has a single entry, so zone 0 is the one index that fits them, and its sky
    // colour is the one the camera is checked for below.
    content.Write("assets/levels/Zoning.json", R"({"type": "GameAssets.Scripts.Zoning", "fields": {
        "gameLevelSystem": "assets/levels/GameLevelSystem",
        "skyboxColors": [[0.25, 0.5, 0.75, 1]], "water01Colors": [[1, 1, 1, 1]], "water02Colors": [[1, 1, 1, 1]],
        "fogColors": [[0.5, 0.5, 0.5, 1]], "levelIndexToChangeZone": 2, "waterMat": "assets/materials/Water"}})");
    content.Write("assets/materials/Water.json", R"({"type": "Engine.Material"})");
    content.Write("assets/channels/Reset.json", R"({"type": "Tessel.GameEvent"})");
    content.Write("assets/channels/LevelLoaded.json", R"({"type": "Tessel.GameEvent"})");
    content.Write("assets/channels/Passed.json", R"({"type": "Tessel.IntGameEvent"})");

    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    Tessel::RegisterFrameworkTypes(registry);
    RegisterLevelTypes(registry);
    Engine::Runtime runtime;
    // Chapter indices start at zero, so 1 means the chapter with Level2, although the asset's own
    // currentChapterIndex is 0.
    runtime.Prefs().SetInt("chapter", 1);
    Engine::ContentLoader loader(registry, content.root);
    ASSERT_NO_THROW(loader.LoadProject(runtime));
    int raised = 0;
    // The listener is added before the scene loads so that no raise is missed. The reference cast
    // throws if the asset has another type.
    dynamic_cast<Tessel::GameEvent&>(runtime.Assets().Get("assets/channels/LevelLoaded"))
        .AddListener(Engine::Action::FromFunction([&] { ++raised; }));

    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrames(3);
    EXPECT_EQ(raised, 1);
    ASSERT_NE(runtime.GetSceneByName("Level2"), nullptr);
    // These fractions are exact in binary floating point, so comparing with equality is sound.
    EXPECT_EQ(Engine::Camera::Main()->BackgroundColor, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(LevelManager::Require().levelLoader->CurrentLevel()->SceneNameToLoad(), "Level2");
    EXPECT_EQ(LevelManager::Require().levelSystem->restartChapterIndex, 1);
}

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/level/LevelExtensions.h"
#include "flow/level/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;

namespace {

struct Options {
    int levelScenes = 12;           // level scenes in the build after the game scene
    int savedLevel = 0;             // "level" in the preferences; one chapter holds every level
    bool rootMarker = true;         // level scenes carry an EnvironmentRoot on a root object
    bool plainLevels = false;       // the chapter lists Level assets instead of GameLevel ones
    bool sceneAfterLevels = false;  // the build goes on with a scene that is not a level
};

// The game as the level loader sees it: a build of "Game" and "Level1"…"LevelN", a game scene
// with the level manager and a main camera, and the level assets. Each level scene has a root
// without a marker before the root that carries it.
struct LevelGame {
    Runtime runtime;
    GameLevelSystem& system = runtime.Assets().Create<GameLevelSystem>("assets/levels/GameLevelSystem");
    LevelLoader& loader = runtime.Assets().Create<LevelLoader>("assets/levels/LevelLoader");
    Zoning& zoning = runtime.Assets().Create<Zoning>("assets/Zoning");
    Tessel::GameEvent& levelLoaded =
        runtime.Assets().Create<Tessel::GameEvent>("assets/channels/LevelLoaded");
    Tessel::IntGameEvent& passed = runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/Passed");
    std::vector<VornFramework::Level*> levels;
    std::vector<std::string> loadedOnRaise;  // the loaded scenes at each raise of levelLoaded
    int sceneLoads = 0;

    explicit LevelGame(const Options& options) {
        runtime.Trace().KeepInMemory(true);
        VornFramework::SubLevel chapter;
        for (int i = 0; i < 12; ++i) {
            const std::string path = "assets/levels/Level" + std::to_string(i + 1);
            levels.push_back(options.plainLevels ? &runtime.Assets().Create<VornFramework::Level>(path)
                                                 : &runtime.Assets().Create<GameLevel>(path));
            chapter.levels.emplace_back(levels.back());
        }
        system.levels.push_back(chapter);
        system.onLevelPassed = &passed;
        system.onChapterPassed = &passed;
        zoning.gameLevelSystem = &system;
        zoning.skyboxColors = zoning.fogColors = {glm::vec4(0.0f), glm::vec4(1.0f), glm::vec4(0.5f)};
        loader.levelSystem = &system;
        loader.zoning = &zoning;
        loader.onNextLevelLoaded = &levelLoaded;
        levelLoaded.AddListener(
            Engine::Action::FromFunction([this] { loadedOnRaise.push_back(LoadedNames()); }));
        runtime.AddSceneLoadedListener([this](Engine::Scene&, Engine::LoadMode) { ++sceneLoads; });

        runtime.RegisterScene("Game", [this](Engine::Scene& scene) {
            auto& manager = scene.CreateObject("Managers").AddComponent<LevelManager>();
            manager.levelLoader = &loader;
            manager.levelSystem = &system;
            auto& camera = scene.CreateObject("Main Camera");
            camera.SetTag(std::string(Engine::Camera::MainCameraTag));
            camera.AddComponent<Engine::Camera>();
        });
        for (int n = 1; n <= options.levelScenes; ++n) {
            runtime.RegisterScene(LevelExtensions::LevelSceneName(n),
                                  [marker = options.rootMarker](Engine::Scene& scene) {
                                      scene.CreateObject("Props");
                                      auto& environment = scene.CreateObject("Environment");
                                      if (marker) environment.AddComponent<EnvironmentRoot>();
                                  });
        }
        if (options.sceneAfterLevels)
            runtime.RegisterScene("Runner", [](Engine::Scene& scene) { scene.CreateObject("Runner"); });
        runtime.Prefs().SetInt("level", options.savedLevel);
        runtime.Assets().Load(system.Path());
    }

    // Loaded scene names in load order, joined by spaces.
    std::string LoadedNames() const {
        std::string names;
        for (Engine::Scene* scene : runtime.LoadedScenes())
            names += (names.empty() ? "" : " ") + scene->Name();
        return names;
    }
    int Errors() {
        int count = 0;
        for (const std::string& line : runtime.Trace().Lines())
            count += nlohmann::json::parse(line)["kind"] == "error";
        return count;
    }
    // Frame 1 instantiates the game scene, frame 2 is the manager's first frame, and the level
    // scene arrives at the end of frame 3.
    void Start() {
        runtime.LoadScene("Game", Engine::LoadMode::Single);
        runtime.RunFrames(2);
    }
};

}  // namespace

TEST(LevelLoading, TheLevelSceneIsNamedByTheGlobalLevelNumber) {
    struct Case {
        int savedLevel, levelScenes;
        std::string loaded;
        bool sceneAfterLevels = false;
    };
    const std::vector<Case> cases = {
        {0, 12, "Level1"},
        {11, 12, "Level12"},
        {10, 10, "Level1"},        // no scene 11 in the build: the first level scene stands in
        {10, 10, "Level1", true},  // also when another kind of scene follows the levels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.savedLevel) +
                     (c.sceneAfterLevels ? " before Runner" : ""));
        LevelGame game({.levelScenes = c.levelScenes,
                        .savedLevel = c.savedLevel,
                        .sceneAfterLevels = c.sceneAfterLevels});
        game.Start();
        EXPECT_TRUE(game.loadedOnRaise.empty()) << "the level scene is still on its way";
        EXPECT_EQ(game.runtime.Prefs().GetInt("_zone_color"), 1)
            << "the zone is applied before the scene arrives";
        game.runtime.RunFrame();
        EXPECT_EQ(game.loadedOnRaise, std::vector<std::string>{"Game " + c.loaded});
        const LevelElements& elements = game.loader.CurrentLevelElements();
        ASSERT_TRUE(elements.Scene());
        EXPECT_EQ(elements.Scene()->Name(), c.loaded);
        ASSERT_TRUE(elements.EnvironmentRoot());
        EXPECT_EQ(elements.EnvironmentRoot()->Owner().Name(), "Environment");
        EXPECT_EQ(game.loader.CurrentLevel().Get(), game.levels[static_cast<size_t>(c.savedLevel)]);
        EXPECT_EQ(game.system.CurrentLevelIndex(), c.savedLevel) << "the level system is not changed";
        EXPECT_EQ(game.Errors(), 0);
    }
}

TEST(LevelLoading, AnOpenLevelSceneIsTakenWithoutALoad) {
    LevelGame game({.savedLevel = 2});
    game.runtime.LoadScene("Game", Engine::LoadMode::Single);
    game.runtime.LoadScene("Level3", Engine::LoadMode::Additive);
    game.runtime.RunFrame();
    ASSERT_EQ(game.LoadedNames(), "Game Level3");
    game.runtime.RunFrame();
    EXPECT_EQ(game.loadedOnRaise, std::vector<std::string>{"Game Level3"}) << "raised on the first frame";
    game.runtime.RunFrames(3);
    EXPECT_EQ(game.sceneLoads, 2);
    EXPECT_EQ(game.LoadedNames(), "Game Level3");
    EXPECT_EQ(game.loader.CurrentLevel().Get(), game.levels[2]);
}

TEST(LevelLoading, ALevelThatCannotBeMadeReadyIsLoadedButNotAnnounced) {
    struct Case {
        const char* name;
        Options options;
        bool currentLevelTaken;  // the level is taken before the root marker is looked for
    };
    const std::vector<Case> cases = {
        {"no root marker", {.rootMarker = false}, true},
        {"not a game level", {.plainLevels = true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame game(c.options);
        game.Start();
        game.runtime.RunFrame();
        EXPECT_EQ(game.LoadedNames(), "Game Level1");
        EXPECT_TRUE(game.loadedOnRaise.empty());
        EXPECT_EQ(game.Errors(), 1);
        EXPECT_EQ(static_cast<bool>(game.loader.CurrentLevel()), c.currentLevelTaken);
    }
}

TEST(LevelLoading, MovingOnSavesFirstAndThenReloadsTheGameScene) {
    struct Case {
        const char* name;
        void (*move)(LevelGame&);
        int savedLevel;
        std::string shown;
        int zone;  // the boot advanced it to 1; only a start on running number 0 advances again
    };
    const std::vector<Case> cases = {
        {"restart", [](LevelGame&) { LevelManager::Require().RestartLevel(); }, 1, "1", 2},
        {"next", [](LevelGame&) { LevelManager::Require().LoadNextLevel(); }, 2, "2", 1},
        {"previous", [](LevelGame& g) { g.loader.LoadPreviousLevel(); }, 0, "0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelGame game({.savedLevel = 1});
        game.Start();
        game.runtime.RunFrame();
        const Engine::Ref<LevelManager> before = LevelManager::Instance();
        ASSERT_TRUE(before);
        EXPECT_EQ(before->GetCurrentLevel(), "1");

        c.move(game);
        EXPECT_EQ(game.runtime.Prefs().GetInt("level"), c.savedLevel) << "saved before the reload";
        game.runtime.RunFrames(2);
        EXPECT_FALSE(before) << "the game scene was reloaded";
        EXPECT_EQ(game.LoadedNames(), "Game") << "the reload removed the level scene";
        EXPECT_EQ(game.loader.CurrentLevel().Get(), game.levels[1]) << "still the previous level";
        game.runtime.RunFrame();
        const std::string expected = "Game " + LevelExtensions::LevelSceneName(c.savedLevel + 1);
        EXPECT_EQ(game.loadedOnRaise, (std::vector<std::string>{"Game Level2", expected}));
        EXPECT_EQ(game.loader.CurrentLevel().Get(), game.levels[static_cast<size_t>(c.savedLevel)]);
        EXPECT_EQ(LevelManager::Require().GetCurrentLevel(), c.shown);
        EXPECT_EQ(game.runtime.Prefs().GetInt("_zone_color"), c.zone);
    }
}

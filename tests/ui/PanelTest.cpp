/*
 * Runs the game's menu flow on a small hand-built project and checks which panels show, what
 * starts the game and when the game scene reloads. PanelGame creates the assets and event channels
 * once, then registers a builder that sets up the managers and panels anew whenever "Game" loads.
 * Tests drive it by raising channels, injecting touches or clicks, or calling the UIManager, and
 * read the result from the active panels, the load counters and the trace. Injected input is
 * handled in the next frame, whereas a raised channel changes the panels at once.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flow/level/EnvironmentRoot.h"
#include "flow/level/LevelExtensions.h"
#include "flow/level/LevelManager.h"
#include "flow/state/GameManager.h"
#include "framework/events/GameEvents.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WidgetInput.h"
#include "ui/panels/FailPanel.h"
#include "ui/panels/InGamePanel.h"
#include "ui/panels/MainMenuPanel.h"
#include "ui/panels/SuccessPanel.h"
#include "ui/panels/UIManager.h"

using namespace GameAssets::Scripts;
using Engine::Action;
using Engine::Runtime;

namespace {

// Varies the panels in the scene; the defaults give the four panels main, in-game, success and
// fail.
struct Options {
    bool failPanel = true;           // the scene has a fail panel
    bool secondInGamePanel = false;  // a second in-game panel after the first
};

// The game with its panels, as the designers set it up: the registry and the level assets live
// for the run; "Game" holds the managers and, below the UI root, the main panel (active) and the
// other panels (inactive), each with its buttons wired and its fade's completion wired to
// OnFadeComplete; "Level1"… are level scenes. Frame 1 loads the game scene, frame 2 is its first
// frame (main panel shown, level load started) and the level scene arrives at the end of frame 3.
struct PanelGame {
    // 15 frames at 60 per second; the reload test works out its waiting time from this.
    static constexpr float FadeTime = 0.25f;

    // Must stay the first member: the asset references below are initialised from it, in order of
    // declaration.
    Runtime runtime;
    // Indexed by the numeric value of GameEventType, so the constructor has to fill it in enum
    // order.
    std::vector<Tessel::GameEvent*> channels;
    GameLevelSystem& system = runtime.Assets().Create<GameLevelSystem>("assets/levels/GameLevelSystem");
    LevelLoader& loader = runtime.Assets().Create<LevelLoader>("assets/levels/LevelLoader");
    Zoning& zoning = runtime.Assets().Create<Zoning>("assets/Zoning");
    Tessel::IntGameEvent& passed = runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/Passed");
    // Counts raises of the GameStart channel, whether a touch or a test caused them.
    int gameStarts = 0;
    // Counts loads of the "Game" scene alone, so it is 1 after the first load and 2 after one
    // restart.
    int gameSceneLoads = 0;

    explicit PanelGame(const Options& options = {}) {
        // Traced and Errors read the trace lines back from memory, so this comes before anything a
        // test may want to see there.
        runtime.Trace().KeepInMemory(true);
        for (int i = 0; i < GameEventTypeCount; ++i) {
            const std::string name(ToString(static_cast<GameEventType>(i)));
            channels.push_back(&runtime.Assets().Create<Tessel::GameEvent>("assets/channels/" + name));
        }
        Channel(GameEventType::GameStart).AddListener(Action::FromFunction([this] { ++gameStarts; }));
        runtime.Assets().Create<GameManager>("resources/GameManager");
        VornFramework::SubLevel chapter;
        for (int i = 1; i <= 3; ++i)
            chapter.levels.emplace_back(
                &runtime.Assets().Create<GameLevel>("assets/levels/Level" + std::to_string(i)));
        // The chapter is copied into the list, so its levels have to be added before this point.
        system.levels.push_back(chapter);
        system.onLevelPassed = system.onChapterPassed = &passed;
        zoning.gameLevelSystem = &system;
        zoning.skyboxColors = zoning.fogColors = {glm::vec4(0.0f), glm::vec4(1.0f)};
        loader.levelSystem = &system;
        loader.zoning = &zoning;
        loader.onNextLevelLoaded = &Channel(GameEventType::LevelLoaded);
        // Comes after the fields above are set, so loading meets the finished level list.
        runtime.Assets().Load(system.Path());
        // Added before the first LoadScene so that the initial load is counted too. The comparison
        // adds 0 or 1, which leaves level scenes out.
        runtime.AddSceneLoadedListener(
            [this](Engine::Scene& scene, Engine::LoadMode) { gameSceneLoads += scene.Name() == "Game"; });

        // The options are captured by value because the builder runs in later frames, and again on
        // a restart, when the constructor's argument is gone.
        runtime.RegisterScene("Game",
                              [this, options](Engine::Scene& scene) { BuildGameScene(scene, options); });
        // One scene for each of the three levels in the chapter, named by the same helper the game
        // code provides, so moving on to the next level finds a registered scene.
        for (int n = 1; n <= 3; ++n) {
            runtime.RegisterScene(LevelExtensions::LevelSceneName(n), [](Engine::Scene& scene) {
                scene.CreateObject("Environment").AddComponent<EnvironmentRoot>();
            });
        }
        runtime.LoadScene("Game", Engine::LoadMode::Single);
    }

    // No range check: the type must be one of the values the constructor looped over.
    Tessel::GameEvent& Channel(GameEventType type) { return *channels[static_cast<size_t>(type)]; }

    // Runs again on every load of "Game", so the objects made here are new after a restart while
    // the assets keep their state, such as the current level index. The order of creation matters:
    // it sets the hierarchy order in which the manager lists the panels.
    void BuildGameScene(Engine::Scene& scene, const Options& options) {
        auto& events = scene.CreateObject("EventManager").AddComponent<EventManager>();
        // Pairs each channel asset with its type, so raising a channel from a test reaches the
        // same event the scene's EventManager serves.
        for (int i = 0; i < GameEventTypeCount; ++i)
            events.events.push_back({channels[static_cast<size_t>(i)], static_cast<GameEventType>(i)});
        auto& levels = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
        levels.levelLoader = &loader;
        levels.levelSystem = &system;
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag(std::string(Engine::Camera::MainCameraTag));
        camera.AddComponent<Engine::Camera>();

        Engine::SceneObject& ui = scene.CreateObject("UI");
        ui.AddComponent<Engine::Canvas>();
        ui.AddComponent<UIManager>();

        Engine::SceneObject& main = Panel(scene, ui, "MainPanel");
        // Starts disabled so that the first test can prove the panel's own code switches the image
        // on.
        main.AddComponent<Engine::Image>().SetEnabled(false);
        auto& mainPanel = main.AddComponent<MainMenuPanel>();
        mainPanel.fadeAnimation = &Fade(main);

        Engine::SceneObject& inGame = Panel(scene, ui, "InGamePanel");
        // Switched off before its panel component is added, so the manager has to find the
        // component on an inactive object.
        inGame.SetActive(false);
        auto& inGamePanel = inGame.AddComponent<InGamePanel>();
        inGamePanel.levelText = &scene.CreateObject("LevelText", &inGame).AddComponent<Engine::RichLabel>();
        Wire(ButtonOn(scene, inGame, "RestartButton"),
             Action::Bind<&InGamePanel::RestartLevel>(&inGamePanel));

        Engine::SceneObject& success = Panel(scene, ui, "SuccessPanel");
        success.SetActive(false);
        auto& successPanel = success.AddComponent<SuccessPanel>();
        successPanel.fadeAnimation = &Fade(success);
        // The button and the reload are linked through the fade: the click starts it, and its
        // completion calls back into the panel. Without this listener the reload would never
        // follow.
        successPanel.fadeAnimation->OnComplete.AddListener(
            Action::Bind<&SuccessPanel::OnFadeComplete>(&successPanel));
        Wire(ButtonOn(scene, success, "ContinueButton"),
             Action::Bind<&SuccessPanel::ContinueButtonClicked>(&successPanel));

        // Left out, the scene has no panel of type Fail, which is the state the missing-panel test
        // needs.
        if (options.failPanel) {
            Engine::SceneObject& fail = Panel(scene, ui, "FailPanel");
            fail.SetActive(false);
            auto& failPanel = fail.AddComponent<FailPanel>();
            failPanel.fadeAnimation = &Fade(fail);
            failPanel.fadeAnimation->OnComplete.AddListener(
                Action::Bind<&FailPanel::OnFadeComplete>(&failPanel));
            Wire(ButtonOn(scene, fail, "RestartButton"),
                 Action::Bind<&FailPanel::RestartButtonClicked>(&failPanel));
        }
        if (options.secondInGamePanel) {
            // Nested one level deeper, still after the first in hierarchy order.
            Engine::SceneObject& holder = scene.CreateObject("Extra", &ui);
            Engine::SceneObject& second = Panel(scene, holder, "SecondInGamePanel");
            second.SetActive(false);
            second.AddComponent<InGamePanel>().levelText =
                &scene.CreateObject("LevelText", &second).AddComponent<Engine::RichLabel>();
        }
    }

    // Covers the whole reference resolution. Callers add the panel component themselves, and an
    // inactive panel is switched off before that.
    static Engine::SceneObject& Panel(Engine::Scene& scene, Engine::SceneObject& parent,
                                      const std::string& name) {
        Engine::SceneObject& panel = scene.CreateObject(name, &parent);
        auto& rect = panel.AddComponent<Engine::UiRect>();
        rect.Size = Engine::ReferenceResolution;
        return panel;
    }
    // Sets up a fade from opaque to transparent but does not start it; starting is up to the panel
    // that receives the returned reference.
    static Engine::TweenAnimation& Fade(Engine::SceneObject& panel) {
        panel.AddComponent<Engine::CanvasGroup>();
        auto& fade = panel.AddComponent<Engine::TweenAnimation>();
        fade.Kind = Engine::TweenAnimationKind::Fade;
        fade.FromAlpha = 1.0f;
        fade.ToAlpha = 0.0f;
        fade.Duration = FadeTime;
        return fade;
    }
    static Engine::Button& ButtonOn(Engine::Scene& scene, Engine::SceneObject& panel,
                                    const std::string& name) {
        Engine::SceneObject& object = scene.CreateObject(name, &panel);
        auto& rect = object.AddComponent<Engine::UiRect>();
        rect.Size = {400.0f, 150.0f};
        return object.AddComponent<Engine::Button>();
    }
    static void Wire(Engine::Button& button, const Action& operation) {
        button.OnClick.AddListener(operation);
    }

    Engine::Input& Input() { return Engine::Input::Current(); }
    UIManager& Manager() { return UIManager::Require(); }
    // Looks the path up anew in the current "Game" scene, so it also works after a reload, and
    // fails with the path in the message instead of handing back null. References obtained before
    // a reload must not be kept.
    Engine::SceneObject& Object(const std::string& path) {
        Engine::SceneObject* object = runtime.GetSceneByName("Game")->FindObject(path);
        if (!object) throw std::runtime_error("no " + path);
        return *object;
    }
    // The active panels, by object name, in hierarchy order.
    std::vector<std::string> Shown() {
        // Judges by the panel's own flag, and the order comes from AllPanels, so tests can compare
        // whole lists.
        std::vector<std::string> names;
        for (const auto& panel : Manager().AllPanels()) {
            if (panel->Owner().ActiveSelf()) names.push_back(panel->Owner().Name());
        }
        return names;
    }
    // Collects one text field from the trace lines of a kind, oldest first. The trace spans the
    // whole run, reloads included, so the result grows and is not limited to the latest frame. The
    // field has to hold a string, or the conversion throws.
    std::vector<std::string> Traced(const std::string& kind, const std::string& field) {
        std::vector<std::string> values;
        for (const std::string& text : runtime.Trace().Lines()) {
            const auto line = nlohmann::json::parse(text);
            if (line["kind"] == kind) values.push_back(line[field].get<std::string>());
        }
        return values;
    }
    int Errors() { return static_cast<int>(Traced("error", "message").size()); }
    // Off every button, so a touch after the game start clicks nothing.
    void TouchAt(int finger) {
        // Press and release are injected together, so a whole tap lands in the next frame.
        Input().InjectFingerDown(finger, {100.0f, 100.0f});
        Input().InjectFingerUp(finger);
    }
};

}  // namespace

TEST(Panels, TheMainPanelIsShownOnTheFirstFrameAndInactivePanelsAreFound) {
    PanelGame game;
    // Two frames end before the level scene arrives, so the main panel is still shown without its
    // fade.
    game.runtime.RunFrames(2);
    const auto& panels = game.Manager().AllPanels();
    // Three of the four panels have never been active, so this count proves that the search
    // includes inactive objects.
    ASSERT_EQ(panels.size(), 4u);
    std::vector<PanelType> types;
    for (const auto& panel : panels) types.push_back(panel->Type());
    EXPECT_EQ(types, (std::vector<PanelType>{PanelType::Main, PanelType::InGame, PanelType::Success,
                                             PanelType::Fail}));
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"MainPanel"});
    EXPECT_TRUE(game.Object("UI/MainPanel").GetComponent<Engine::Image>()->Enabled())
        << "the image is switched on";
    EXPECT_EQ(game.Traced("panel", "panel"), std::vector<std::string>{"Main"});

    game.runtime.RunFrame();  // the level scene arrives: the main panel fades
    EXPECT_TRUE(game.Object("UI/MainPanel").GetComponent<Engine::TweenAnimation>()->IsPlaying());

    // ShowPanel hides the other panels first, which is why the main panel is gone from the list
    // below.
    game.Manager().ShowPanel(PanelType::Fail);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"FailPanel"}) << "an inactive panel can be shown";
    EXPECT_EQ(game.Errors(), 0);
}

TEST(Panels, TwoFingersInOneFrameStartTheGameOnceAndLaterTouchesDoNothing) {
    PanelGame game;
    game.runtime.RunFrames(3);
    // Both taps are injected before a frame runs, so they are handled together. The second must
    // not raise GameStart again.
    game.TouchAt(1);
    game.TouchAt(2);
    game.runtime.RunFrame();
    EXPECT_EQ(game.gameStarts, 1);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"InGamePanel"});
    // The label counts from 1, while the level index starts at 0.
    EXPECT_EQ(game.Object("UI/InGamePanel/LevelText").GetComponent<Engine::RichLabel>()->Text(), "Level 1");

    // These taps come in separate frames, after the switch to the in-game panel; a listener left
    // on the main panel would raise the count to 2.
    game.TouchAt(3);
    game.runtime.RunFrame();
    game.TouchAt(4);
    game.runtime.RunFrame();
    EXPECT_EQ(game.gameStarts, 1) << "the hidden main panel no longer hears touches";
    EXPECT_EQ(game.Traced("panel", "panel"), (std::vector<std::string>{"Main", "InGame"}));
    EXPECT_EQ(game.Errors(), 0);
}

TEST(Panels, ATouchBeforeTheLevelHasLoadedStillStartsTheGame) {
    PanelGame game;
    std::vector<bool> levelReady;
    // Records whether a level was present at the moment of the event. The one-element list
    // expected below also shows that the event came once.
    game.Channel(GameEventType::GameStart).AddListener(Action::FromFunction([&] {
        levelReady.push_back(static_cast<bool>(game.loader.CurrentLevel()));
    }));
    game.runtime.RunFrames(2);
    game.TouchAt(1);
    game.runtime.RunFrame();  // the level scene arrives only at the end of this frame
    EXPECT_EQ(levelReady, std::vector<bool>{false});
    EXPECT_EQ(game.Traced("panel", "panel"), (std::vector<std::string>{"Main", "InGame"}));
}

TEST(Panels, TheInGameLabelShowsTheLevelNumberEachTimeThePanelIsShown) {
    PanelGame game;
    game.runtime.RunFrames(3);
    // No frame runs between these raises: the panels change within the call, so they can be
    // checked straight away.
    game.Channel(GameEventType::GameStart).Raise();
    game.Channel(GameEventType::GameLost).Raise();
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"FailPanel"});
    // Moves the index from 0 to 1. The label still reads "Level 1" until the panel is shown again,
    // and that showing writes the second trace line.
    game.system.ProceedToNextLevel();
    game.Manager().ShowPanel(PanelType::InGame);
    EXPECT_EQ(game.Traced("label", "text"), (std::vector<std::string>{"Level 1", "Level 2"}));
    EXPECT_EQ(game.Traced("label", "object"),
              (std::vector<std::string>{"UI/InGamePanel/LevelText", "UI/InGamePanel/LevelText"}));
}

// The rows pair an outcome with the button of the panel it brings up. Winning moves on, so the
// index becomes 1, while both restart buttons keep it at 0. The in-game restart has no fade and
// reloads within the frame that handles the click.
TEST(Panels, APanelButtonReloadsTheGameSceneOnceAfterItsFade) {
    struct Case {
        GameEventType outcome;
        std::string button;
        bool fades;
        int levelAfter;
    };
    const std::vector<Case> cases = {
        {GameEventType::GameWon, "UI/SuccessPanel/ContinueButton", true, 1},
        {GameEventType::GameLost, "UI/FailPanel/RestartButton", true, 0},
        {GameEventType::GameStart, "UI/InGamePanel/RestartButton", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new game per row, so the load counter, the level index and the trace start fresh.
        PanelGame game;
        game.runtime.RunFrames(3);
        game.Channel(GameEventType::GameStart).Raise();
        game.Channel(c.outcome).Raise();
        ASSERT_EQ(game.gameSceneLoads, 1);

        Engine::WidgetInput::Current().InjectClick(c.button);
        game.runtime.RunFrame();
        if (c.fades) {
            EXPECT_EQ(game.gameSceneLoads, 1) << "the fade runs first";
            Engine::WidgetInput::Current().InjectClick(c.button);  // pressed again while it fades
            // 0.25 s gives 15 frames, plus 2 to let the completion and the scene load go through.
            game.runtime.RunFrames(static_cast<int>(PanelGame::FadeTime * 60.0f) + 2);
        }
        EXPECT_EQ(game.gameSceneLoads, 2);
        EXPECT_EQ(game.system.CurrentLevelIndex(), c.levelAfter);
        // A second load caused by the repeated click would show up within these frames. They also
        // give the new scene time to show its main panel.
        game.runtime.RunFrames(5);
        EXPECT_EQ(game.gameSceneLoads, 2) << "the loader ran once";
        EXPECT_EQ(game.Shown(), std::vector<std::string>{"MainPanel"})
            << "the new scene starts at the main panel";
        EXPECT_EQ(game.Errors(), 0);
    }
}

TEST(Panels, OnlyTheFirstPanelOfATypeIsShownHiddenOrReturned) {
    // Naming just one option keeps the fail panel at its default, hence the five panels below.
    PanelGame game({.secondInGamePanel = true});
    game.runtime.RunFrames(2);
    UIManager& manager = game.Manager();
    ASSERT_EQ(manager.AllPanels().size(), 5u);
    EXPECT_EQ(manager.AllPanels().back()->Owner().Name(), "SecondInGamePanel");

    manager.ShowPanel(PanelType::InGame);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"InGamePanel"});
    // Switched on by hand, since the manager reaches only the first panel of the type. Both are
    // now active, so hiding the type has to leave exactly this one.
    game.Object("UI/Extra/SecondInGamePanel").SetActive(true);
    manager.HidePanel(PanelType::InGame);
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"SecondInGamePanel"});
    EXPECT_EQ(&manager.GetPanel(PanelType::InGame)->Owner(), &game.Object("UI/InGamePanel"));
    // The additive form leaves other panels as they are, so the first panel joins the second
    // instead of replacing it.
    manager.ShowPanelAdditive(PanelType::InGame);
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"InGamePanel", "SecondInGamePanel"}));
}

// A missing type is treated differently by each call: the additive show logs an error and returns,
// GetPanel gives null, and ShowPanel and HidePanel throw std::out_of_range.
TEST(Panels, AMissingPanelTypeIsLoggedOrFails) {
    PanelGame game({.failPanel = false});
    game.runtime.RunFrames(2);
    UIManager& manager = game.Manager();
    {
        // The capture lives only inside these braces, so the count of 1 belongs to this single
        // call.
        Engine::ScopedLogCapture capture;
        manager.ShowPanelAdditive(PanelType::Fail);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, Engine::LogLevel::Error);
        EXPECT_EQ(capture.Entries()[0].message, "Panel not found");
    }
    EXPECT_EQ(game.Shown(), std::vector<std::string>{"MainPanel"}) << "nothing changed";
    EXPECT_EQ(manager.GetPanel(PanelType::Fail), nullptr);
    manager.ShowPanelAdditive(PanelType::Success);
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"MainPanel", "SuccessPanel"}));

    // The main and success panels are active before this call and stay hidden after it throws: a
    // caller that catches the exception is left with no panel on screen.
    EXPECT_THROW(manager.ShowPanel(PanelType::Fail), std::out_of_range);
    EXPECT_TRUE(game.Shown().empty()) << "ShowPanel hid everything before the lookup failed";
    EXPECT_THROW(manager.HidePanel(PanelType::Fail), std::out_of_range);
}

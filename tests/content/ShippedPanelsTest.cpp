// The shipped Game scene's panels in play, with the game's own types and engine modules: their
// entrances, the curtain that hides a level change, the first level's drag hint and a first touch
// that also steers.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EngineModules.h"
#include "app/GameTypes.h"
#include "flow/state/GameManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/WidgetInput.h"
#include "tests/support/SourceTree.h"

namespace {

namespace fs = std::filesystem;

class ShippedPanels : public ::testing::Test {
protected:
    Engine::TypeRegistry registry = [] {
        Engine::TypeRegistry types;
        Overhead::RegisterGameTypes(types);
        return types;
    }();
    Engine::ContentLoader loader{registry, GameTest::ContentRoot()};
    Engine::Runtime runtime;
    std::unique_ptr<Overhead::EngineModules> modules;

    // The template library gets its loader first, then the project loads, then the modules are
    // created, and only then does the Game scene load, so the scene starts with all of them in
    // place.
    void SetUp() override {
        runtime.Service<Engine::TemplateLibrary>().SetLoader(&loader);
        loader.LoadProject(runtime);
        modules = std::make_unique<Overhead::EngineModules>(runtime);
        runtime.LoadScene("Game", Engine::LoadMode::Single);
        runtime.RunFrames(2);  // the game scene, then level 1 loading on top of it
    }

    Engine::SceneObject& Object(const std::string& path) {
        Engine::SceneObject* object = runtime.GetSceneByName("Game")->FindObject(path);
        if (!object) throw std::runtime_error("no " + path);
        return *object;
    }
    float CurtainAlpha() { return Object("Canvas/Curtain").GetComponent<Engine::Image>()->Color.a; }
    float GroupAlpha(const std::string& path) {
        return Object(path).GetComponent<Engine::CanvasGroup>()->Alpha();
    }
    void StartLevel() {
        Engine::Input::Current().InjectFingerDown(0, {540.0f, 500.0f});
        Engine::Input::Current().InjectFingerUp(0);
        runtime.RunFrame();
    }
};

}  // namespace

TEST_F(ShippedPanels, TheCurtainLiftsOffANewSceneAndTheFirstLevelShowsTheDragHand) {
    EXPECT_GT(CurtainAlpha(), 0.5f) << "a new scene starts under the curtain";
    EXPECT_TRUE(Object("Canvas/MainPanel/Hand").ActiveInHierarchy());
    runtime.RunFrames(30);
    EXPECT_EQ(CurtainAlpha(), 0.0f);
    // A copy, not a reference, so the later comparison is against the scale as it was 20 frames
    // earlier.
    const glm::vec3 hint = Object("Canvas/MainPanel/Hint").GetTransform().LocalScale();
    runtime.RunFrames(20);
    EXPECT_NE(Object("Canvas/MainPanel/Hint").GetTransform().LocalScale(), hint) << "the hint pulses";
}

TEST_F(ShippedPanels, TheFirstTouchStartsTheLevelAndSteersAtOnce) {
    runtime.RunFrames(10);
    Engine::Input& input = Engine::Input::Current();
    input.InjectFingerDown(0, {540.0f, 500.0f});
    runtime.RunFrame();
    EXPECT_TRUE(Object("Canvas/InGamePanel").ActiveSelf());
    // This pointer is kept across the frames below, which is possible because nothing in this test
    // reloads the scene.
    const auto* joystick = Object("Canvas/InGamePanel/Joystick").GetComponent<Engine::Joystick>();
    ASSERT_TRUE(joystick->IsHeld()) << "the touch that started the level holds the joystick";
    EXPECT_EQ(joystick->Origin(), glm::vec2(540.0f, 500.0f));
    // Moves by the joystick's own HandleRange from the touch point, so the expected 1.0 holds
    // whatever range the content sets.
    input.InjectFingerMove(0, {540.0f + joystick->HandleRange, 500.0f});
    runtime.RunFrame();
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 1.0f);
    input.InjectFingerUp(0);
    runtime.RunFrame();
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(ShippedPanels, AResultPanelPopsInNamingTheLevelAndContinueDrawsTheCurtainBeforeTheReload) {
    runtime.RunFrames(30);
    StartLevel();
    EXPECT_LT(GroupAlpha("Canvas/InGamePanel"), 0.5f) << "the in-game panel fades in";
    runtime.RunFrames(30);
    EXPECT_EQ(GroupAlpha("Canvas/InGamePanel"), 1.0f);

    GameAssets::Scripts::GameManager::Require().WinGame();
    runtime.RunFrame();
    ASSERT_TRUE(Object("Canvas/SuccessPanel").ActiveSelf());
    EXPECT_LT(Object("Canvas/SuccessPanel/Title").GetTransform().LocalScale().x, 1.0f) << "the title pops in";
    runtime.RunFrames(30);
    EXPECT_EQ(GroupAlpha("Canvas/SuccessPanel"), 1.0f);
    EXPECT_EQ(Object("Canvas/SuccessPanel/Title").GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Object("Canvas/SuccessPanel/Level").GetComponent<Engine::RichLabel>()->Text(), "Level 1");

    runtime.RunFrames(60);  // the count is over and the button has come in
    Engine::WidgetInput::Current().InjectClick("Canvas/SuccessPanel/ContinueButton");
    const Engine::Ref<Engine::Image> curtain(Object("Canvas/Curtain").GetComponent<Engine::Image>());
    float last = 0.0f;
    for (int frame = 0; frame < 60 && curtain; ++frame) {
        last = curtain->Color.a;
        runtime.RunFrame();
    }
    ASSERT_FALSE(curtain) << "the game scene was reloaded";
    EXPECT_GE(last, 0.99f) << "the old level was covered when it went";
    runtime.RunFrames(3);
    EXPECT_GT(CurtainAlpha(), 0.5f) << "and the new one starts covered";
    EXPECT_FALSE(Object("Canvas/MainPanel/Hand").ActiveInHierarchy())
        << "the drag hand is for the first level only";
}

// The earnings line counts up to the win's coins and then the continue button comes in; a tap
// anywhere on the panel before that ends the count and brings the button in at once, and a press
// on the button while it is still invisible is such a tap, never a continue.
TEST_F(ShippedPanels, TheSuccessPanelCountsItsCoinsAndATapBringsContinueInAtOnce) {
    const auto earned = [this] {
        return Object("Canvas/SuccessPanel/Earned").GetComponent<Engine::RichLabel>()->Text();
    };
    const auto win = [this] {
        runtime.RunFrames(30);
        StartLevel();
        runtime.RunFrames(5);
        GameAssets::Scripts::GameManager::Require().WinGame();
        runtime.RunFrames(20);
    };
    struct Case {
        const char* pressed;  // nothing: the player waits
        int framesToButton;
    };
    for (const Case c :
         {Case{nullptr, 70}, Case{"Canvas/SuccessPanel", 1}, Case{"Canvas/SuccessPanel/ContinueButton", 1}}) {
        SCOPED_TRACE(c.pressed ? c.pressed : "no tap");
        if (c.pressed) {  // a fresh level for each case after the first
            runtime.LoadScene("Game", Engine::LoadMode::Single);
            runtime.RunFrames(2);
        }
        win();
        EXPECT_NE(earned(), "Coins earned: 0") << "the count has started";
        EXPECT_NE(earned(), "Coins earned: 50") << "and is not over";
        EXPECT_EQ(GroupAlpha("Canvas/SuccessPanel/ContinueButton"), 0.0f);
        if (c.pressed) Engine::WidgetInput::Current().InjectClick(c.pressed);
        runtime.RunFrames(c.framesToButton);
        EXPECT_EQ(earned(), "Coins earned: 50");
        EXPECT_EQ(GroupAlpha("Canvas/SuccessPanel/ContinueButton"), 1.0f);
        EXPECT_EQ(Object("Canvas/SuccessPanel/ContinueButton").GetTransform().LocalScale(), glm::vec3(1.0f));
        EXPECT_EQ(CurtainAlpha(), 0.0f) << "nothing continued";
    }
}

// The in-game HUD along the top (coins, the level pill, the restart button) laid out by the
// engine's own layout, as it is drawn and hit, at window shapes from 9:21 portrait to 21:9
// landscape: no two widgets overlap and each keeps inside the safe rectangle.
TEST_F(ShippedPanels, TheHudWidgetsNeverOverlapAndKeepOffTheEdgesAtAnyWindowShape) {
    const glm::vec2 shapes[] = {{540, 1260}, {540, 1170},  {1080, 2340}, {540, 960},  {1080, 1920},
                                {720, 1280}, {768, 1024},  {1000, 1000}, {1024, 768}, {1280, 720},
                                {1000, 500}, {2520, 1080}, {2100, 900}};
    const char* hud[] = {"Canvas/CoinCounter", "Canvas/InGamePanel/LevelText",
                         "Canvas/InGamePanel/RestartButton"};
    const Engine::Canvas& canvas = *Object("Canvas").GetComponent<Engine::Canvas>();
    for (const glm::vec2& shape : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.x)) + "x" +
                     std::to_string(static_cast<int>(shape.y)));
        Engine::Screen::Current().SetPixelSize(shape);
        const Engine::Rect safe = canvas.SafeRect();
        std::vector<Engine::Rect> rects;
        for (const char* path : hud) {
            const std::optional<Engine::Rect> rect = Engine::ScreenRectOf(Object(path));
            ASSERT_TRUE(rect) << path;
            EXPECT_TRUE(safe.Contains(rect->Min) && safe.Contains(rect->Max))
                << path << " leaves the safe rectangle";
            rects.push_back(*rect);
        }
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const bool apart = rects[a].Max.x <= rects[b].Min.x || rects[b].Max.x <= rects[a].Min.x ||
                                   rects[a].Max.y <= rects[b].Min.y || rects[b].Max.y <= rects[a].Min.y;
                EXPECT_TRUE(apart) << hud[a] << " overlaps " << hud[b];
            }
        }
    }
}

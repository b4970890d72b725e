/*
 * Checks the two halves of the tutorial flow: the manager, which picks the tutorials of the
 * current level and remembers them in preferences, and the panel, which shows a hint for a limited
 * time. The manager tests choose a level through a stub level system and read the responses from a
 * log. The panel tests raise two channels, the announcement and the game start, in different
 * orders and advance the runtime's clock to see when the content is visible. The panel needs both
 * signals before it shows anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "flow/level/LevelSystem.h"
#include "flow/tutorials/TutorialManager.h"
#include "flow/tutorials/TutorialPanel.h"
#include "platform/core/Runtime.h"
#include "tests/support/Frames.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;
using TestSupport::RunUntil;

namespace {

// A level system that stands on whichever global level the test chooses.
class FixedLevelSystem final : public VornFramework::LevelSystem {
public:
    int32_t level = 0;
    int32_t CurrentLevelIndex() const override { return level; }
};

struct TutorialManagerTest : ::testing::Test {
    Runtime runtime;
    FixedLevelSystem& levels = runtime.Assets().Create<FixedLevelSystem>("assets/levels/Levels");
    TutorialManager& manager = runtime.Assets().Create<TutorialManager>("assets/tutorials/TutorialManager");
    std::vector<std::string> shown;

    // Without a response the tutorial has no listener, so only its stored preference can reveal
    // that it was handled. The response captures the name by copy because it runs long after the
    // argument is gone.
    void Add(int32_t level, const std::string& name, bool withResponse = true) {
        TutorialData tutorial;
        tutorial.level = level;
        tutorial.tutorialName = name;
        if (withResponse) {
            tutorial.onTutorialShowed.AddListener(
                Engine::Action::FromFunction([this, name] { shown.push_back(name); }));
        }
        manager.tutorialData.push_back(std::move(tutorial));
    }
};

}  // namespace

// The log is never cleared, so the final comparison covers the whole run: two tutorials on level
// 0, silence on the repeat, one on level 1, and the first two again once the reset has removed
// their keys.
TEST_F(TutorialManagerTest, ShowsEachTutorialOfTheLevelOncePerInstallUntilReset) {
    manager.levelSystem = &levels;
    Add(0, "move");
    Add(0, "jump");
    Add(1, "carry");
    manager.Show();
    EXPECT_EQ(shown, (std::vector<std::string>{"move", "jump"}));
    EXPECT_EQ(runtime.Prefs().GetInt("tutorial_move"), 1);
    EXPECT_EQ(runtime.Prefs().GetInt("tutorial_jump"), 1);
    EXPECT_FALSE(runtime.Prefs().HasKey("tutorial_carry"));
    manager.Show();
    EXPECT_EQ(shown.size(), 2u) << "a seen tutorial stays silent";

    levels.level = 1;
    manager.Show();
    EXPECT_EQ(shown.back(), "carry");
    manager.ResetTutorials();
    EXPECT_FALSE(runtime.Prefs().HasKey("tutorial_move"));
    levels.level = 0;
    manager.Show();
    EXPECT_EQ(shown, (std::vector<std::string>{"move", "jump", "carry", "move", "jump"}));
}

TEST_F(TutorialManagerTest, ATutorialWithoutAResponseIsStillMarkedShown) {
    manager.levelSystem = &levels;
    Add(0, "silent", false);
    manager.Show();
    EXPECT_EQ(runtime.Prefs().GetInt("tutorial_silent"), 1);
    // TutorialName() returns the field with the "tutorial_" prefix, the same text that serves as
    // the preference key. Changing the prefix would make every stored tutorial count as unseen.
    EXPECT_EQ(manager.tutorialData[0].TutorialName(), "tutorial_silent");
}

namespace {

// A game scene with one panel whose content starts shown, as designers might leave it.
struct TutorialPanelTest : ::testing::Test {
    Runtime runtime;
    Tessel::GameEvent& gameStart = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/GameStart");
    Tessel::GameEvent& announced =
        runtime.Assets().Create<Tessel::GameEvent>("assets/channels/TutorialShowed");
    Engine::SceneObject* content = nullptr;

    void SetUp() override {
        runtime.CreateScene("Game", [&](Engine::Scene& s) {
            Engine::SceneObject& root = s.CreateObject("Tutorial");
            // The content is a child of the object that carries the panel, so hiding it leaves the
            // panel's own object active.
            content = &s.CreateObject("Content", &root);
            auto& panel = root.AddComponent<TutorialPanel>();
            panel.skipTutorialDuration = 1.0f;
            panel.content = content;
            panel.onGameStart = &gameStart;
            panel.onFirstTutorialShowed = &announced;
        });
    }
};

}  // namespace

// The first timer runs from about 0 to 1.0 and the second from about 0.5 to 1.5. The checks at
// 1.05 and 1.6 fall just after each end. The content is switched on by hand in between, since
// otherwise the second timer would have nothing visible to hide.
TEST_F(TutorialPanelTest, AnArmedPanelShowsAtEachGameStartAndHidesAfterItsDuration) {
    EXPECT_FALSE(content->ActiveSelf()) << "hidden when created";
    runtime.RunFrame();
    announced.Raise();
    gameStart.Raise();
    EXPECT_TRUE(content->ActiveSelf());
    RunUntil(runtime, 0.5);
    gameStart.Raise();  // a second hide timer starts; the first still hides on time
    RunUntil(runtime, 1.05);
    EXPECT_FALSE(content->ActiveSelf());
    content->SetActive(true);
    RunUntil(runtime, 1.6);
    EXPECT_FALSE(content->ActiveSelf()) << "the second timer hides it again";
}

TEST_F(TutorialPanelTest, AnAnnouncementAfterTheStartShowsTheHintAtOnceAndOnlyOnce) {
    // A tap on the level's first frames starts it before its tutorial announces itself; the
    // tutorial is stored as shown then, so the hint must not wait for a start that never comes.
    runtime.RunFrame();
    gameStart.Raise();
    EXPECT_FALSE(content->ActiveSelf());
    announced.Raise();
    EXPECT_TRUE(content->ActiveSelf());
    RunUntil(runtime, 1.05);
    EXPECT_FALSE(content->ActiveSelf());
    announced.Raise();
    EXPECT_FALSE(content->ActiveSelf()) << "a second announcement is no second start";
}

TEST_F(TutorialPanelTest, APanelNotAnnouncedOnThisLevelNeverShows) {
    runtime.RunFrame();
    gameStart.Raise();
    // Gives a delayed show several frames in which to appear before the content is checked.
    runtime.RunFrames(10);
    EXPECT_FALSE(content->ActiveSelf());
}

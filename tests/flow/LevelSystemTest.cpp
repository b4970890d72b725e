/*
 * Drives the level system through its moves and compares its position in memory, the stored
 * preferences and the log of raised channels. The fixture wires four channels to that log; a test
 * then stores any saved position it needs, calls Enable to build the chapters and load the asset,
 * and makes its moves. Preferences must be written or replaced before Enable, because loading
 * reads them. The parameterised suite repeats this for saved positions that do not fit the
 * content, and the last test uses a SQLite file to look at a step from a second connection.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/level/GameLevelSystem.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

using namespace GameAssets::Scripts;
using Engine::Runtime;

namespace {

struct TempDirectory {
    // Only composes a path and creates nothing on disk. The process id and a random number keep
    // test processes that run at the same time out of each other's files.
    TempDirectory() {
        std::random_device entropy;
        path = std::filesystem::temp_directory_path() /
               ("overhead-levels-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
    }
    ~TempDirectory() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing a filesystem
        // error, which would end the process if it left a destructor.
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// A level system with chapters of the given sizes, restart point (0, 1), and every channel
// raise written to `raised`.
struct LevelSystemTest : ::testing::Test {
    Runtime runtime;
    std::vector<std::string> raised;
    // Indexed as [chapter][level]. The pointers do not own the assets; tests compare them with
    // Current() to check that the very same object is returned.
    std::vector<std::vector<GameLevel*>> levels;
    GameLevelSystem& system = runtime.Assets().Create<GameLevelSystem>("assets/levels/GameLevelSystem");

    void SetUp() override {
        auto& levelPassed = runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/LevelPassed");
        auto& chapterPassed = runtime.Assets().Create<Tessel::IntGameEvent>("assets/channels/ChapterPassed");
        auto& levelsReset = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/LevelsReset");
        auto& chapterReset = runtime.Assets().Create<Tessel::GameEvent>("assets/channels/ChapterReset");
        levelPassed.AddListener(Engine::Delegate<void(int32_t)>::FromFunction(
            [this](int32_t v) { raised.push_back("level " + std::to_string(v)); }));
        chapterPassed.AddListener(Engine::Delegate<void(int32_t)>::FromFunction(
            [this](int32_t v) { raised.push_back("chapter " + std::to_string(v)); }));
        levelsReset.AddListener(Engine::Action::FromFunction([this] { raised.push_back("levels reset"); }));
        chapterReset.AddListener(Engine::Action::FromFunction([this] { raised.push_back("chapter reset"); }));
        system.onLevelPassed = &levelPassed;
        system.onChapterPassed = &chapterPassed;
        system.onLevelsReset = &levelsReset;
        system.onChapterReset = &chapterReset;
        // The restart point is not (0, 0), so a wrap after the last level can be told apart from a
        // return to the first level.
        system.restartChapterIndex = 0;
        system.restartLevelIndex = 1;
    }

    // Creates the chapters and runs the asset's enable step (which reads the preferences).
    void Enable(std::vector<int> chapterSizes) {
        for (size_t c = 0; c < chapterSizes.size(); ++c) {
            levels.emplace_back();
            VornFramework::SubLevel chapter;
            for (int l = 0; l < chapterSizes[c]; ++l) {
                auto& level = runtime.Assets().Create<GameLevel>("assets/levels/C" + std::to_string(c) + "L" +
                                                                 std::to_string(l));
                levels.back().push_back(&level);
                chapter.levels.emplace_back(&level);
            }
            system.levels.push_back(chapter);
        }
        // Must follow the loop: the saved position is clamped against the chapters, so they have
        // to be in place when the enable step runs.
        runtime.Assets().Load(system.Path());
    }

    // A key that was never written reads as -99, a value no test expects, so a missing write
    // cannot pass as a stored 0.
    int Pref(std::string_view key) { return runtime.Prefs().GetInt(key, -99); }
};

}  // namespace

TEST_F(LevelSystemTest, AFreshInstallStartsAtTheFirstLevel) {
    Enable({3, 2});
    EXPECT_EQ(system.CurrentChapterIndex(), 0);
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), 0);
    EXPECT_EQ(system.CurrentLevelIndex(), 0);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 0);
    EXPECT_EQ(system.TotalLevelCount(), 5);
    EXPECT_EQ(system.Current().Get(), levels[0][0]);
}

// With sizes 3 and 2, the third call leaves (0, 2) for (1, 0), and the fifth leaves the last level
// (1, 1) for the restart point (0, 1). The level channel comes before the chapter channel, which
// is raised only when the chapter changes. The running number does not wrap: it is 5 after the
// fifth call, although (0, 1) is global level 1.
TEST_F(LevelSystemTest, ProceedingWalksThroughTheChaptersAndWrapsToTheRestartPoint) {
    Enable({3, 2});
    struct Step {
        int chapter, level;
        std::vector<std::string> raises;
    };
    const std::vector<Step> steps = {
        {0, 1, {"level 1"}},
        {0, 2, {"level 2"}},
        {1, 0, {"level 0", "chapter 1"}},
        {1, 1, {"level 1"}},
        {0, 1, {"level 1", "chapter 0"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        raised.clear();
        system.ProceedToNextLevel();
        EXPECT_EQ(system.CurrentChapterIndex(), steps[i].chapter);
        EXPECT_EQ(system.CurrentLevelIndexInChapter(), steps[i].level);
        EXPECT_EQ(raised, steps[i].raises);
        EXPECT_EQ(system.VirtualLevelIndexForUI(), static_cast<int>(i) + 1);
        EXPECT_EQ(Pref("chapter"), steps[i].chapter);
        EXPECT_EQ(Pref("level"), steps[i].level);
        EXPECT_EQ(Pref("virtualLevel"), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(system.Current().Get(), levels[0][1]);
}

// The global index adds the sizes of the earlier chapters: (1, 1) is 3 + 1 = 4. Chapter 5 is
// clamped to 1 in memory, so the running number becomes 3 + 0 = 3, while the preference keeps the
// 5.
TEST_F(LevelSystemTest, SetLevelClampsTheFieldsAndSavesTheValuesAsPassed) {
    Enable({3, 2});
    system.SetLevel(1, 1);
    EXPECT_EQ(system.CurrentLevelIndex(), 4);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 4);
    EXPECT_EQ(system.Current().Get(), levels[1][1]);

    system.SetLevel(5, 0);
    EXPECT_EQ(system.CurrentChapterIndex(), 1);
    EXPECT_EQ(Pref("chapter"), 5);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 3) << "the running number follows the clamped position";
}

// Saved level 4 would fit chapter 1, which has 5 levels, but it is cut to 2 by chapter 0 before
// the chapter is read. Swapping the two reads would change the result to (1, 4).
TEST_F(LevelSystemTest, SavedIndicesBeyondTheContentAreClampedWhileThePreferenceKeepsThem) {
    runtime.Prefs().SetInt("chapter", 1);
    runtime.Prefs().SetInt("level", 4);
    runtime.Prefs().SetInt("virtualLevel", 7);
    Enable({3, 5});
    // The level is read first and clamped against chapter 0 (3 levels).
    EXPECT_EQ(system.CurrentChapterIndex(), 1);
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), 2);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 7);
    EXPECT_EQ(Pref("level"), 4);
    EXPECT_EQ(Pref("chapter"), 1);
}

TEST_F(LevelSystemTest, GoingBackMovesToThePreviousLevelWithoutRaising) {
    Enable({3, 2});
    struct Case {
        int fromChapter, fromLevel, toChapter, toLevel;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, 0},
        {1, 0, 0, 2},  // the last level of the chapter before
        {0, 0, 0, 1},  // the first level of all goes to the restart point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from (" + std::to_string(c.fromChapter) + ", " + std::to_string(c.fromLevel) + ")");
        // SetLevel also recalculates the running number, so each case starts from its own global
        // index: 4, 3 and 0. The last case therefore ends at -1, which the check after the loop
        // relies on.
        system.SetLevel(c.fromChapter, c.fromLevel);
        const int running = system.VirtualLevelIndexForUI();
        raised.clear();
        system.ProceedToPreviousLevel();
        EXPECT_EQ(system.CurrentChapterIndex(), c.toChapter);
        EXPECT_EQ(system.CurrentLevelIndexInChapter(), c.toLevel);
        EXPECT_EQ(system.VirtualLevelIndexForUI(), running - 1);
        EXPECT_EQ(Pref("virtualLevel"), running - 1);
        EXPECT_TRUE(raised.empty());
    }
    EXPECT_EQ(system.VirtualLevelIndexForUI(), -1) << "the running number may go below zero";
}

// ResetLevel keeps chapter 1 but sets the running number to 0, not to 3, the global index of (1,
// 0). ResetChapter then moves the chapter to 0.
TEST_F(LevelSystemTest, ResetsMoveToTheStartAndRaiseTheirChannels) {
    Enable({3, 2});
    system.SetLevel(1, 1);
    system.ResetLevel();
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), 0);
    EXPECT_EQ(system.CurrentChapterIndex(), 1);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 0);
    system.ResetChapter();
    EXPECT_EQ(system.CurrentChapterIndex(), 0);
    EXPECT_EQ(Pref("chapter"), 0);
    EXPECT_EQ(raised, (std::vector<std::string>{"levels reset", "chapter reset"}));
}

// Clamping to the last index of a chapter with no levels gives 0 - 1 = -1. The preference still
// holds the 0 that was passed, and asking for the current level throws.
TEST_F(LevelSystemTest, AnEmptyChapterHasNoCurrentLevel) {
    Enable({2, 0});
    system.SetLevel(1, 0);
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), -1);
    EXPECT_EQ(Pref("level"), 0);
    EXPECT_THROW(system.Current(), std::out_of_range);
}

// Signed overflow is undefined in C++, so the step has to wrap by some other means than a plain
// increment of an int at INT_MAX.
TEST_F(LevelSystemTest, TheRunningNumberWrapsAtTheIntegerLimits) {
    runtime.Prefs().SetInt("virtualLevel", INT_MAX);
    Enable({3, 2});
    system.ProceedToNextLevel();
    EXPECT_EQ(system.VirtualLevelIndexForUI(), INT_MIN);
    system.ProceedToPreviousLevel();
    EXPECT_EQ(system.VirtualLevelIndexForUI(), INT_MAX);
}

// A saved position, the content it meets, and the position and number of warnings expected after
// loading.
struct UnplayableSave {
    const char* name;
    std::vector<int> chapters;
    int savedChapter, savedLevel;
    int chapter, level;
    size_t warnings;
};

// GoogleTest finds this overload by argument lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const UnplayableSave& c, std::ostream* out) { *out << c.name; }

class SavedPositionTest : public LevelSystemTest, public ::testing::WithParamInterface<UnplayableSave> {};

TEST_P(SavedPositionTest, WithoutALevelPlaysTheLastLevelOfItsChapterWithOneWarning) {
    const UnplayableSave& c = GetParam();
    runtime.Prefs().SetInt("chapter", c.savedChapter);
    runtime.Prefs().SetInt("level", c.savedLevel);
    // Starts before Enable so that warnings logged while the asset loads are counted too.
    Engine::ScopedLogCapture capture;
    Enable(c.chapters);
    EXPECT_EQ(system.CurrentChapterIndex(), c.chapter);
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), c.level);
    EXPECT_EQ(system.Current().Get(), levels[static_cast<size_t>(c.chapter)][static_cast<size_t>(c.level)]);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), c.warnings);
    EXPECT_EQ(Pref("level"), c.savedLevel) << "the save is kept for content that has the level";
    EXPECT_EQ(Pref("chapter"), c.savedChapter);
}

// In the first case, level 4 is cut to 2 by chapter 0, yet chapter 1 has only levels 0 and 1, so
// its last level is played with one warning. The second and third reach the same level 2 without
// that first cut, the third after chapter 3 is clamped to 1. In the last case chapter 1 has 5
// levels, so the cut level 2 exists and nothing is logged.
INSTANTIATE_TEST_SUITE_P(
    Saves, SavedPositionTest,
    ::testing::Values(UnplayableSave{"FromLargerContent", {3, 2}, 1, 4, 1, 1, 1},
                      UnplayableSave{"ChapterOfALaterStepThanTheLevel", {3, 2}, 1, 2, 1, 1, 1},
                      UnplayableSave{"ChapterBeyondTheContent", {3, 2}, 3, 2, 1, 1, 1},
                      UnplayableSave{"LevelClampedByTheChapterReadFirst", {3, 5}, 1, 4, 1, 2, 0}),
    [](const ::testing::TestParamInfo<UnplayableSave>& info) { return std::string(info.param.name); });

TEST_F(LevelSystemTest, AStepIsOneTransactionAndAFailedStepChangesNothing) {
    TempDirectory directory;
    runtime.SetPreferences(std::make_unique<Engine::SqlitePreferences>(directory.path));
    Enable({3, 2});
    system.SetLevel(0, 2);

    // onLevelPassed is raised between the index writes and the running number's: another reader
    // of the file must still see the whole previous step there.
    std::vector<int> seenMidStep;
    bool failStep = false;
    // Opens its own connection to the file on each raise, so it sees only what has been committed.
    // The flag is captured by reference, which lets the test turn the failure on later without
    // another listener.
    system.onLevelPassed->AddListener(Engine::Delegate<void(int32_t)>::FromFunction([&](int32_t) {
        Engine::SqlitePreferences reader(directory.path);
        seenMidStep = {reader.GetInt("chapter"), reader.GetInt("level"), reader.GetInt("virtualLevel")};
        if (failStep) throw std::runtime_error("a listener failed");
    }));
    system.ProceedToNextLevel();
    // SetLevel(0, 2) committed a running number of 2. The step to (1, 0) is already under way
    // here, but none of its writes may be visible yet.
    EXPECT_EQ(seenMidStep, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ((std::vector<int>{Pref("chapter"), Pref("level"), Pref("virtualLevel")}),
              (std::vector<int>{1, 0, 3}));

    // The next step would lead to (1, 1) with running number 4. The listener throws after the
    // indices were written, so both the fields and the preferences must return to (1, 0) and 3,
    // and the exception must still reach the caller.
    failStep = true;
    EXPECT_THROW(system.ProceedToNextLevel(), std::runtime_error);
    EXPECT_EQ(system.CurrentChapterIndex(), 1);
    EXPECT_EQ(system.CurrentLevelIndexInChapter(), 0);
    EXPECT_EQ(system.VirtualLevelIndexForUI(), 3);
    EXPECT_EQ((std::vector<int>{Pref("chapter"), Pref("level"), Pref("virtualLevel")}),
              (std::vector<int>{1, 0, 3}));
    // A fresh connection shows what the file holds, apart from anything the runtime's own
    // preferences object might keep in memory.
    Engine::SqlitePreferences disk(directory.path);
    EXPECT_EQ((std::vector<int>{disk.GetInt("chapter"), disk.GetInt("level"), disk.GetInt("virtualLevel")}),
              (std::vector<int>{1, 0, 3}));
}

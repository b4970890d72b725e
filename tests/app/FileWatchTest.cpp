// When an edit of a watched file counts: only once it has settled, once per edit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/FileWatch.h"

namespace fs = std::filesystem;

namespace {

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the level exists at the start; the crate's file is absent until a test writes it.
        Write(level, "{}");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The temporary stream closes at the end of the statement, so the text has been written out
    // before the next poll.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    const fs::path dir = fs::temp_directory_path() / ("overhead-filewatch-" + std::to_string(::getpid()));
    const fs::path level = dir / "Level1.json";
    const fs::path crate = dir / "Crate.json";
    Overhead::FileWatch watch;
    using Files = std::vector<fs::path>;
};

TEST_F(FileWatchTest, AnEditCountsOnceItHasSettled) {
    watch.SetFiles({level});
    EXPECT_EQ(watch.Poll(), Files{}) << "a file counts as it is when it is added";
    Write(level, R"({"objects": [)");
    EXPECT_EQ(watch.Poll(), Files{}) << "just written: it may still be growing";
    Write(level, R"({"objects": []})");
    EXPECT_EQ(watch.Poll(), Files{}) << "it changed again since the last poll";
    EXPECT_EQ(watch.Poll(), Files{level});
    EXPECT_EQ(watch.Poll(), Files{}) << "each edit counts once";
}

TEST_F(FileWatchTest, RemovingAndCreatingAFileAreEdits) {
    watch.SetFiles({level, crate});
    fs::remove(level);
    Write(crate, "{}");
    // The first poll notices both edits; the second finds them unchanged and reports them.
    watch.Poll();
    // The crate comes first although it was added last.
    EXPECT_EQ(watch.Poll(), (Files{crate, level}));
}

TEST_F(FileWatchTest, ChangingTheSetKeepsWhatTheKeptFilesHadSeen) {
    watch.SetFiles({level});
    Write(level, R"({"objects": []})");
    watch.Poll();
    Write(crate, "{}");
    // Setting the files again must not restart the level's wait, so one more poll is enough.
    watch.SetFiles({level, crate});
    EXPECT_EQ(watch.Poll(), Files{level}) << "the level's edit was seen before; the crate is new";
    watch.SetFiles({crate});
    // Two polls follow, which would report this edit if the level were still watched.
    Write(level, R"({"objects": [1]})");
    watch.Poll();
    EXPECT_EQ(watch.Poll(), Files{}) << "a file no longer watched is not reported";
}

}  // namespace

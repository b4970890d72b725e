/*
 * Runs one contract against both preference stores, in memory and on SQLite, then checks what only
 * a file can show: persistence, commits, refused writes and damaged databases. Each test works in
 * a private temporary directory that outlives the stores it opens. The corruption tests put a bad
 * prefs.sqlite3 in place first and only then construct SqlitePreferences, because detecting it,
 * moving it aside and logging the warning all happen during construction. Raw SQLite connections
 * stand in for other processes and prepare or inspect the file without going through the store.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Engine::MemoryPreferences;
using Engine::Preferences;
using Engine::ScopedLogCapture;
using Engine::SqlitePreferences;

// A fresh directory per test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::random_device entropy;
        // Process id and random number together keep test processes that run side by side out of
        // each other's files.
        path = fs::temp_directory_path() /
               ("overhead-prefs-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
        fs::create_directories(path);
    }
    ~TempDirectory() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // A copy would delete the directory while the other object still uses it, so copying is ruled
    // out.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    fs::path path;
};

// Replaces the whole file and writes the string by its length, so embedded zero bytes arrive
// unchanged.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that can't be opened reads as an empty string, not as an error; callers that need it to
// exist must check for that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs SQL on the file through a connection of its own, as another process would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only, so the calling test carries on after a failure
    // here.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the assertion, which may return early.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

using Write = std::pair<std::string, std::optional<int>>;

// Both stores must keep the same contract; the SQLite one is opened in a private directory.
struct StoreCase {
    const char* name;
    // A factory instead of a finished store, so each test builds its own in the directory its
    // fixture has just created.
    std::function<std::unique_ptr<Preferences>(const fs::path& directory)> make;
};

class PreferencesContract : public testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override { store = GetParam().make(directory.path); }

    // Declared before the store and therefore destroyed after it: the database is closed before
    // its directory is removed.
    TempDirectory directory;
    std::unique_ptr<Preferences> store;
};

TEST_P(PreferencesContract, ReadsDefaultUntilSetAndAgainAfterDelete) {
    EXPECT_EQ(store->GetInt("Level"), 0);
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_FALSE(store->HasKey("Level"));

    store->SetInt("Level", 3);
    store->SetInt("level", -4);  // keys are case-sensitive
    EXPECT_EQ(store->GetInt("Level", 7), 3);
    EXPECT_TRUE(store->HasKey("Level"));
    store->SetInt("Level", 5);
    EXPECT_EQ(store->GetInt("Level"), 5);

    store->DeleteKey("Level");
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    // Deleting "Level" must leave the key that differs only in case.
    EXPECT_EQ(store->GetInt("level"), -4);
    // Deleting is idempotent: a key already removed and one never set are both accepted.
    EXPECT_NO_THROW(store->DeleteKey("Level"));
    EXPECT_NO_THROW(store->DeleteKey("NeverSet"));
}

TEST_P(PreferencesContract, ObserverHearsEveryWriteAfterItHappened) {
    std::vector<Write> writes;
    // The observer calls back into the store, so a write must be finished and the store usable
    // when it runs. A value means the key now exists, nullopt that it is gone.
    store->SetWriteObserver([&](std::string_view key, std::optional<int> value) {
        EXPECT_EQ(store->HasKey(key), value.has_value()) << "observer ran before the write took effect";
        // The key arrives as a view, so it is copied to be compared after the call.
        writes.emplace_back(std::string(key), value);
    });
    store->SetInt("Coins", 10);
    store->SetInt("Coins", 10);  // unchanged, still reported
    store->DeleteKey("Coins");
    store->DeleteKey("Missing");

    // An empty function removes the observer; the "Quiet" write must not show up in the list
    // below.
    store->SetWriteObserver({});
    store->SetInt("Quiet", 1);

    // Four calls give four entries in call order, including the repeated value and the delete that
    // found nothing.
    EXPECT_EQ(writes, (std::vector<Write>{
                          {"Coins", 10}, {"Coins", 10}, {"Coins", std::nullopt}, {"Missing", std::nullopt}}));
}

// The last argument turns each case's name into the test name suffix, so names may hold only
// letters, digits and underscores. The memory store has no use for the directory.
INSTANTIATE_TEST_SUITE_P(
    PreferenceStores, PreferencesContract,
    testing::Values(
        StoreCase{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferences>(); }},
        StoreCase{"Sqlite", [](const fs::path& dir) { return std::make_unique<SqlitePreferences>(dir); }}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

// Leaves opening the store to each test, so that files can be prepared before the constructor sees
// them.
class PreferencesSqlite : public testing::Test {
protected:
    fs::path File() const { return directory.path / "prefs.sqlite3"; }

    TempDirectory directory;
};

TEST_F(PreferencesSqlite, ValuesSurviveClosingAndReopening) {
    // Covers both ends of the int range, an empty key, a key with a zero byte inside and one
    // outside ASCII. The explicit length 10 counts the zero byte; without it the string would stop
    // after "nul".
    const std::vector<std::pair<std::string, int>> values = {
        {"Level", 12},      {"", INT_MIN},  // written through an empty view with no data pointer, below
        {"Coins", INT_MAX}, {std::string("nul\0inside", 10), -1},
        {"Größe ✓", 42},
    };
    // Neither level exists yet, so the store has to create the whole path.
    const fs::path nested = directory.path / "save" / "slot";
    {
        SqlitePreferences store(nested);
        EXPECT_EQ(store.FilePath(), nested / "prefs.sqlite3");
        for (const auto& [key, value] : values) {
            // A default string_view has a null data pointer. It must still be stored as the empty
            // key, which the loop after reopening looks up.
            store.SetInt(key.empty() ? std::string_view{} : std::string_view(key), value);
        }
        // An overwrite and a delete must reach the file as well, not just first inserts.
        store.SetInt("Overwritten", 1);
        store.SetInt("Overwritten", 2);
        store.SetInt("Deleted", 3);
        store.DeleteKey("Deleted");
    }
    SqlitePreferences reopened(nested);
    EXPECT_FALSE(reopened.TakeStartupWarning());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.HasKey(key));
        EXPECT_EQ(reopened.GetInt(key), value);
    }
    EXPECT_EQ(reopened.GetInt("Overwritten"), 2);
    EXPECT_FALSE(reopened.HasKey("Deleted"));
}

TEST_F(PreferencesSqlite, EachWriteIsCommittedWhenTheCallReturns) {
    SqlitePreferences writer(directory.path);
    writer.SetInt("Level", 4);
    writer.SetInt("Gone", 1);
    writer.DeleteKey("Gone");
    // A second connection sees only what was committed; the writer is still open.
    {
        // Opened while the writer still holds its connection, so nothing here can depend on work
        // done at closing.
        SqlitePreferences reader(directory.path);
        EXPECT_EQ(reader.GetInt("Level"), 4);
        EXPECT_FALSE(reader.HasKey("Gone"));
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The journal mode is recorded in the file, so a plain connection reports it too. The text
    // belongs to the statement and has to be compared before finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(PreferencesSqlite, RefusedWriteThrowsSqliteMessageAndChangesNothing) {
    SqlitePreferences store(directory.path);
    store.SetInt("Coins", 1);
    // One trigger for each kind of statement, so overwriting, adding and deleting are all refused.
    // RAISE(ABORT) undoes the statement and hands its text back as the SQLite error, while reads
    // go on working.
    RunSql(File(),
           "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused by "
           "test'); END;"
           "CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'refused by "
           "test'); END;"
           "CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused by "
           "test'); END;");
    int observed = 0;
    // Installed after the first successful write, so the count covers refused writes alone and
    // must stay 0.
    store.SetWriteObserver([&](std::string_view, std::optional<int>) { ++observed; });

    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"update", [&] { store.SetInt("Coins", 2); }},
        {"insert", [&] { store.SetInt("New", 1); }},
        {"delete", [&] { store.DeleteKey("Coins"); }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        // Caught by hand because the message matters, not just the exception type.
        try {
            write();
            ADD_FAILURE() << "the write was not refused";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("refused by test"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(store.GetInt("Coins"), 1);
    EXPECT_FALSE(store.HasKey("New"));
    EXPECT_EQ(observed, 0);
}

struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

class PreferencesCorrupt : public PreferencesSqlite, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferencesCorrupt, FileIsSetAsideAndAFreshStoreWorks) {
    GetParam().make(File());
    const std::string original = ReadFile(File());
    // Guards against a case that failed to produce its file; without it, the comparison below
    // would prove nothing.
    ASSERT_FALSE(original.empty());
    {
        // The capture must be in place before the store, whose constructor logs the warning.
        ScopedLogCapture capture;
        SqlitePreferences store(directory.path);

        const fs::path aside = directory.path / "prefs.sqlite3.corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), original);
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        EXPECT_FALSE(store.HasKey("Level"));

        EXPECT_EQ(capture.Count(LogLevel::Warning), 1U);
        const auto warning = store.TakeStartupWarning();
        ASSERT_TRUE(warning);
        EXPECT_NE(warning->find("prefs.sqlite3.corrupt-1"), std::string::npos) << *warning;
        // Taking the warning clears it, so a second call has nothing to return.
        EXPECT_FALSE(store.TakeStartupWarning());

        store.SetInt("Level", 9);
    }
    // The replacement must be an ordinary healthy file: reopening finds the value and logs
    // nothing.
    ScopedLogCapture capture;
    SqlitePreferences reopened(directory.path);
    EXPECT_EQ(reopened.GetInt("Level"), 9);
    EXPECT_FALSE(reopened.TakeStartupWarning());
    EXPECT_TRUE(capture.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceFiles, PreferencesCorrupt,
    testing::Values(
        CorruptCase{"NotADatabase",
                    [](const fs::path& file) {
                        std::string text;
                        // 200 lines of 18 bytes make 3600 bytes of text with no SQLite header.
                        for (int i = 0; i < 200; ++i) text += "level=3 coins=120\n";
                        WriteFile(file, text);
                    }},
        CorruptCase{"DamagedPages",
                    [](const fs::path& file) {
                        // 2000 rows spread the table over several pages, so there is something to
                        // damage beyond the first.
                        RunSql(
                            file,
                            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                            "  INSERT INTO prefs SELECT 'key-' || i, i FROM n;");
                        // Keep the valid header page, overwrite the b-tree pages after it.
                        std::string bytes = ReadFile(file);
                        ASSERT_GT(bytes.size(), 3U * 4096U);
                        // Every seventh byte from offset 4096 on is replaced, so the damage shows
                        // only when pages after the header are read.
                        for (std::size_t i = 4096; i < bytes.size(); i += 7)
                            bytes[i] = static_cast<char>(0xA5);
                        WriteFile(file, bytes);
                    }},
        CorruptCase{
            "ForeignTable",
            [](const fs::path& file) {
                // An intact database, but its prefs table has the wrong columns; that counts as
                // corrupt too.
                RunSql(file,
                       "CREATE TABLE prefs (name TEXT, amount REAL); INSERT INTO prefs VALUES ('a', 1.5);");
            }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesSqlite, EarlierAsideFilesAndSidecarsAreKept) {
    // Number 1 is taken by a file and 2 by a lone -wal, so the next free number is 3. Reusing 2
    // would overwrite that log or pair it with a foreign database.
    WriteFile(directory.path / "prefs.sqlite3.corrupt-1", "first");
    WriteFile(directory.path / "prefs.sqlite3.corrupt-2-wal", "orphaned wal");
    WriteFile(File(), std::string(4096, 'x'));
    WriteFile(directory.path / "prefs.sqlite3-wal", "garbage wal");
    WriteFile(directory.path / "prefs.sqlite3-shm", "garbage shm");

    ScopedLogCapture capture;
    SqlitePreferences store(directory.path);
    EXPECT_TRUE(store.TakeStartupWarning());

    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-2-wal"), "orphaned wal");
    EXPECT_FALSE(fs::exists(directory.path / "prefs.sqlite3.corrupt-2"));
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-3"), std::string(4096, 'x'));
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-3-wal"), "garbage wal");
    // The -shm file is only an index that SQLite rebuilds on open, so its bytes are not kept.
    EXPECT_TRUE(fs::exists(directory.path / "prefs.sqlite3.corrupt-3-shm"));
    // Checked before the first SetInt, since a write in WAL mode creates a new file of this name.
    EXPECT_FALSE(fs::exists(directory.path / "prefs.sqlite3-wal"));

    store.SetInt("Level", 2);
    EXPECT_EQ(SqlitePreferences(directory.path).GetInt("Level"), 2);
}

TEST_F(PreferencesSqlite, UnopenableFileThrowsAndIsLeftInPlace) {
    // A directory where the file should be says nothing about stored data: nothing is moved.
    fs::create_directory(File());
    ScopedLogCapture capture;
    // The constructor must fail without renaming anything and without logging a warning.
    EXPECT_THROW(SqlitePreferences store(directory.path), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_FALSE(fs::exists(directory.path / "prefs.sqlite3.corrupt-1"));
    EXPECT_TRUE(capture.Entries().empty());
}

}  // namespace

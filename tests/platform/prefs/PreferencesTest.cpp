/*
 * Checks the in-memory and the SQLite preference stores, first against one shared contract for
 * reading, writing, deleting, observing and batching. The remaining tests use only the SQLite
 * store and cover what happens on disk: commits, a second store on the same folder, writes that
 * fail mid-run, and damaged or misplaced files. Each test works in its own temporary directory,
 * and most close a store and open another on the same folder, because what the second one reads
 * shows what really reached the file. A store that cannot save goes on in memory and reports this
 * through its save problem and its notices.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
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

#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;
using Engine::MemoryPreferences;
using Engine::Preferences;
using Engine::ScopedLogCapture;
using Engine::SqlitePreferences;

// A fresh directory per test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::random_device entropy;
        // The process id keeps test processes running at the same time apart, and the random
        // number does the same for tests within one process.
        path = fs::temp_directory_path() /
               ("overhead-prefs-" + std::to_string(getpid()) + "-" + std::to_string(entropy()));
        fs::create_directories(path);
    }
    ~TempDirectory() {
        // The overload with an error code is used because the throwing one could end the program
        // from within a destructor.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    fs::path path;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Truncation replaces whatever the file held. The stream is closed on return, so the bytes are
    // written before the caller opens the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string, with no error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs SQL on the file through a connection of its own, as another process would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text is copied and the connection closed before the result is asserted, because a failed
    // ASSERT returns at once and would leave both open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

using Write = std::pair<std::string, std::optional<int>>;

// Collects a store's notices.
std::vector<std::string> Notices(Preferences& store) {
    // Works because a store hands over the notices it has kept as soon as an observer is set. The
    // observer is taken off again before returning, since it refers to this local vector.
    std::vector<std::string> notices;
    store.SetNoticeObserver([&notices](const std::string& message) { notices.push_back(message); });
    store.SetNoticeObserver({});
    return notices;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Both stores must keep the same contract; the SQLite one is opened in a private directory.
struct StoreCase {
    // Used as the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<std::unique_ptr<Preferences>(const fs::path& directory)> make;
};

class PreferencesContract : public testing::TestWithParam<StoreCase> {
protected:
    void SetUp() override { store = GetParam().make(directory.path); }

    // Declared before the store, so the store is destroyed first and has closed its file when the
    // directory is removed.
    TempDirectory directory;
    std::unique_ptr<Preferences> store;
};

TEST_P(PreferencesContract, ReadsDefaultUntilSetAndAgainAfterDelete) {
    EXPECT_EQ(store->GetInt("Level"), 0);
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_FALSE(store->HasKey("Level"));

    store->SetInt("Level", 3);
    // Stays in place while "Level" is deleted below, which shows that the delete is case-sensitive
    // as well.
    store->SetInt("level", -4);  // keys are case-sensitive
    EXPECT_EQ(store->GetInt("Level", 7), 3);
    EXPECT_TRUE(store->HasKey("Level"));
    store->SetInt("Level", 5);
    EXPECT_EQ(store->GetInt("Level"), 5);

    store->DeleteKey("Level");
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_EQ(store->GetInt("Level", 7), 7);
    EXPECT_EQ(store->GetInt("level"), -4);
    // Deleting a key that is already gone, or was never set, is not an error.
    EXPECT_NO_THROW(store->DeleteKey("Level"));
    EXPECT_NO_THROW(store->DeleteKey("NeverSet"));
}

TEST_P(PreferencesContract, ObserverHearsEveryWriteAfterItHappened) {
    std::vector<Write> writes;
    // A value stands for a set and an empty optional for a delete, so has_value() must agree with
    // what the store answers from inside the call. The key is copied because the view need not
    // outlive it.
    store->SetWriteObserver([&](std::string_view key, std::optional<int> value) {
        EXPECT_EQ(store->HasKey(key), value.has_value()) << "observer ran before the write took effect";
        writes.emplace_back(std::string(key), value);
    });
    store->SetInt("Coins", 10);
    store->SetInt("Coins", 10);  // unchanged, still reported
    store->DeleteKey("Coins");
    // There is nothing to delete, yet the observer is still told, as the last expected entry
    // shows.
    store->DeleteKey("Missing");

    // An empty function removes the observer, so the write after it must not show up in the list.
    store->SetWriteObserver({});
    store->SetInt("Quiet", 1);

    EXPECT_EQ(writes, (std::vector<Write>{
                          {"Coins", 10}, {"Coins", 10}, {"Coins", std::nullopt}, {"Missing", std::nullopt}}));
}

TEST_P(PreferencesContract, ABatchLeftByAnExceptionUndoesItsWrites) {
    store->SetInt("Level", 1);
    {
        // Leaving the scope normally keeps the writes, in contrast to the batch below, which is
        // left by an exception.
        Preferences::Batch batch(*store);
        store->SetInt("Level", 2);
        EXPECT_EQ(store->GetInt("Level"), 2) << "reads see a batch's writes at once";
    }
    EXPECT_EQ(store->GetInt("Level"), 2);

    // Covers the three kinds of change to undo: a changed value, a new key and a deleted key.
    // Level must return to 2, its value when the batch began, and not to the 1 it held earlier.
    EXPECT_THROW(
        {
            Preferences::Batch batch(*store);
            store->SetInt("Level", 3);
            store->SetInt("Chapter", 1);
            store->DeleteKey("Level");
            throw std::runtime_error("the step failed half-way");
        },
        std::runtime_error);
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_FALSE(store->HasKey("Chapter"));
    // Undoing a batch on purpose is not a failure to save, so the store must not report one.
    EXPECT_FALSE(store->SaveProblem());
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceStores, PreferencesContract,
    testing::Values(
        StoreCase{"Memory", [](const fs::path&) { return std::make_unique<MemoryPreferences>(); }},
        StoreCase{"Sqlite", [](const fs::path& dir) { return std::make_unique<SqlitePreferences>(dir); }}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

class PreferencesSqlite : public testing::Test {
protected:
    fs::path File() const { return directory.path / "prefs.sqlite3"; }

    TempDirectory directory;
};

TEST_F(PreferencesSqlite, ValuesSurviveClosingAndReopening) {
    // Keys and values at the edges: both ends of int, an empty key, text outside ASCII, and a key
    // with a NUL inside. That key gives its length, 3 + 1 + 6 = 10, because a string built from
    // the bare literal would stop after "nul".
    const std::vector<std::pair<std::string, int>> values = {
        {"Level", 12},      {"", INT_MIN},  // written through an empty view with no data pointer, below
        {"Coins", INT_MAX}, {std::string("nul\0inside", 10), -1},
        {"Größe ✓", 42},
    };
    // Neither level of this path exists yet, so the store has to create both.
    const fs::path nested = directory.path / "save" / "slot";
    {
        SqlitePreferences store(nested);
        EXPECT_EQ(store.FilePath(), nested / "prefs.sqlite3");
        for (const auto& [key, value] : values) {
            // A default view has a null data pointer. SQLite binds a null text pointer as NULL and
            // not as an empty string, so this is the harder form of the empty key.
            store.SetInt(key.empty() ? std::string_view{} : std::string_view(key), value);
        }
        store.SetInt("Overwritten", 1);
        store.SetInt("Overwritten", 2);
        store.SetInt("Deleted", 3);
        store.DeleteKey("Deleted");
    }
    SqlitePreferences reopened(nested);
    EXPECT_TRUE(Notices(reopened).empty());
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
        // The writer still holds the folder, so this store will not save anything, but it loads
        // what has been committed so far.
        SqlitePreferences reader(directory.path);
        EXPECT_EQ(reader.GetInt("Level"), 4);
        EXPECT_FALSE(reader.HasKey("Gone"));
    }

    // Asks the file itself through a plain SQLite connection, without going through the store.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // WAL is a property of the file; the browser's in-memory journal is one of the connection,
    // so a fresh connection there sees SQLite's default.
    const bool wal = std::string_view(Engine::Host::SavedDataJournalMode()) == "WAL";
    // SQLite reports the mode in lower case, hence "wal" here against "WAL" from the host.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), wal ? "wal" : "delete");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Two copies of the game on one folder: the second plays in memory and says so, so that it never
// writes over the first one's progress; the folder is free again once the first has closed.
TEST_F(PreferencesSqlite, ASecondStoreOnTheSameFolderPlaysInMemoryAndSaysSo) {
    {
        SqlitePreferences first(directory.path);
        first.SetInt("currency", 300);
        SqlitePreferences second(directory.path);
        EXPECT_TRUE(second.UsedElsewhere());
        ASSERT_TRUE(second.SaveProblem());
        EXPECT_TRUE(Contains(*second.SaveProblem(), "another copy of the game is using the data directory"))
            << *second.SaveProblem();
        // The notice and the save problem carry the same text, and it is given once.
        EXPECT_EQ(Notices(second), std::vector<std::string>{*second.SaveProblem()});
        EXPECT_EQ(second.GetInt("currency"), 300) << "it reads what the first one saved";
        // Stays in the second store's memory: the last store opened below still reads 300. The
        // first store's write after it must reach the file as usual.
        second.SetInt("currency", 150);
        first.SetInt("level", 2);
        EXPECT_FALSE(first.UsedElsewhere());
        EXPECT_FALSE(first.SaveProblem());
    }
    // Both earlier stores have closed by now, so this one takes the folder and must be able to
    // save.
    SqlitePreferences next(directory.path);
    EXPECT_FALSE(next.SaveProblem());
    EXPECT_EQ(next.GetInt("currency"), 300);
    EXPECT_EQ(next.GetInt("level"), 2);
}

TEST_F(PreferencesSqlite, ABatchReachesOtherReadersWhole) {
    SqlitePreferences writer(directory.path);
    writer.SetInt("chapter", 0);
    {
        Preferences::Batch batch(writer);
        writer.SetInt("chapter", 1);
        writer.SetInt("level", 0);
        {
            // Ending the inner batch must not commit by itself; its write waits for the outer one,
            // as the reader opened next confirms.
            Preferences::Batch nested(writer);
            writer.SetInt("virtualLevel", 3);
        }
        SqlitePreferences reader(directory.path);
        EXPECT_EQ(reader.GetInt("chapter"), 0) << "nothing is committed before the outermost batch ends";
        EXPECT_FALSE(reader.HasKey("virtualLevel"));
    }
    // The outer batch has ended, so its three writes are now visible together, although the writer
    // is still open.
    SqlitePreferences reader(directory.path);
    EXPECT_EQ(reader.GetInt("chapter"), 1);
    EXPECT_EQ(reader.GetInt("level"), 0);
    EXPECT_EQ(reader.GetInt("virtualLevel"), 3);
}

// A disk that can fill up on demand: a VFS in front of the default one whose file writes fail
// with SQLITE_FULL while `full` is set. Installed as the default for one test at a time.
class FillableDisk {
public:
    FillableDisk() {
        real = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so entry points that are not replaced below, such as deleting files or
        // telling the time, stay those of the real VFS.
        vfs = *real;
        vfs.zName = "fillable";
        // SQLite allocates this many bytes for each open file, so there must be room for the
        // wrapper's header and the whole real file behind it.
        vfs.szOsFile = static_cast<int>(sizeof(sqlite3_file)) + real->szOsFile;
        vfs.xOpen = &FillableDisk::Open;
        vfs.pNext = nullptr;
        // The callbacks are static functions and find the disk through this pointer, so only one
        // instance can exist at a time.
        current = this;
        // The 1 makes it the default, so connections opened from now on go through it; those
        // opened earlier keep the VFS they started with.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FillableDisk() {
        // Connections opened through this VFS must be closed first, since they go on using its
        // functions and the pointer cleared below.
        sqlite3_vfs_unregister(&vfs);
        current = nullptr;
    }
    // SQLite keeps the address of the member vfs while it is registered, so the object must not be
    // copied.
    FillableDisk(const FillableDisk&) = delete;
    FillableDisk& operator=(const FillableDisk&) = delete;

    // Read only by Write, so while it is set, reads, locks and syncs still reach the real file.
    bool full = false;

private:
    // The real file sits right after the wrapper's own sqlite3_file.
    static sqlite3_file* Real(sqlite3_file* file) { return file + 1; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        const int code = current->real->xOpen(current->real, name, Real(file), flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even if the open failed. The wrapper
        // therefore sets its table only if the real file has one, so that a close is not forwarded
        // to a file without methods.
        file->pMethods = Real(file)->pMethods ? &methods : nullptr;
        return code;
    }

    // Passes one call on to the method that Member selects from the real file's table. Args are
    // the parameters that follow the file, spelled out for each entry in the table below.
    template <auto Member, typename... Args>
    static int Forward(sqlite3_file* file, Args... args) {
        return (Real(file)->pMethods->*Member)(Real(file), args...);
    }
    static int Write(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
        // Refuses before anything is written, so the real file keeps its bytes as they were.
        if (current->full) return SQLITE_FULL;
        return Real(file)->pMethods->xWrite(Real(file), data, size, offset);
    }
    // Written out because xShmBarrier returns nothing, while Forward returns an int.
    static void Barrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }

    // The entries must follow the field order of sqlite3_io_methods. The leading 3 is the
    // interface version, which tells SQLite that the shared-memory calls WAL relies on and the
    // fetch calls at the end are present.
    static inline const sqlite3_io_methods methods = {
        3,
        &Forward<&sqlite3_io_methods::xClose>,
        &Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
        &Write,
        &Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
        &Forward<&sqlite3_io_methods::xSync, int>,
        &Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
        &Forward<&sqlite3_io_methods::xLock, int>,
        &Forward<&sqlite3_io_methods::xUnlock, int>,
        &Forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
        &Forward<&sqlite3_io_methods::xFileControl, int, void*>,
        &Forward<&sqlite3_io_methods::xSectorSize>,
        &Forward<&sqlite3_io_methods::xDeviceCharacteristics>,
        &Forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
        &Forward<&sqlite3_io_methods::xShmLock, int, int, int>,
        &Barrier,
        &Forward<&sqlite3_io_methods::xShmUnmap, int>,
        &Forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
        &Forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
    };
    static inline FillableDisk* current = nullptr;

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

struct MidRunFailure {
    const char* name;
    // Looked for as part of the save problem's text, which must also name the file.
    const char* reason;  // what the message must say
    // Makes the next write of the values fail, and mends that again.
    std::function<void(const fs::path& file, FillableDisk& disk)> fail;
    std::function<void(const fs::path& file, FillableDisk& disk)> mend;
};

// GoogleTest finds this function by the parameter's type and prints the case's name where it would
// otherwise dump the raw bytes.
void PrintTo(const MidRunFailure& failure, std::ostream* out) { *out << failure.name; }

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PreferencesMidRun : public PreferencesSqlite, public testing::WithParamInterface<MidRunFailure> {
protected:
    // Built before the test body runs, so the store opened there goes through it, and destroyed
    // after that store has closed.
    FillableDisk disk;
};

TEST_P(PreferencesMidRun, AFailedBatchKeepsTheFileAtItsLastCommitAndTheStorePlaysOnInMemory) {
    {  // closed before the file is opened again: one store holds a folder at a time
        SqlitePreferences store(directory.path);
        store.SetInt("chapter", 0);
        store.SetInt("level", 2);
        store.SetInt("virtualLevel", 2);
        // Applied after the first three values are committed, so the file has a known state to
        // fall back to.
        GetParam().fail(File(), disk);
        std::vector<std::string> notices;
        store.SetNoticeObserver([&](const std::string& message) { notices.push_back(message); });
        {
            // The failure comes at the third write or at the commit when the scope ends. Either
            // way the first two writes, which could have succeeded alone, must not reach the file.
            Preferences::Batch batch(store);
            store.SetInt("chapter", 1);
            store.SetInt("level", 0);
            store.SetInt("virtualLevel", 3);
        }
        EXPECT_EQ(store.GetInt("chapter"), 1) << "the run goes on with the new values";
        EXPECT_EQ(store.GetInt("virtualLevel"), 3);
        ASSERT_TRUE(store.SaveProblem());
        EXPECT_TRUE(Contains(*store.SaveProblem(), File().string())) << *store.SaveProblem();
        EXPECT_TRUE(Contains(*store.SaveProblem(), GetParam().reason)) << *store.SaveProblem();

        // From here the file would accept writes again, yet the store must stay in memory. Saving
        // currency now would leave a file that mixes later progress with the values from before
        // the failed batch.
        GetParam().mend(File(), disk);
        store.SetInt("currency", 5);
        store.DeleteKey("level");
        EXPECT_EQ(store.GetInt("currency"), 5);
        EXPECT_EQ(notices, std::vector<std::string>{*store.SaveProblem()}) << "said once";
    }
    SqlitePreferences reopened(directory.path);
    EXPECT_EQ(reopened.GetInt("chapter"), 0) << "none of the failed batch reached the file";
    EXPECT_EQ(reopened.GetInt("level"), 2);
    EXPECT_EQ(reopened.GetInt("virtualLevel"), 2);
    EXPECT_FALSE(reopened.HasKey("currency")) << "nothing is written after the failure";
    EXPECT_FALSE(reopened.SaveProblem());
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceWrites, PreferencesMidRun,
    testing::Values(
        // Refused by the database at the batch's last statement.
        MidRunFailure{"RefusedStatement", "refused by test",
                      [](const fs::path& file, FillableDisk&) {
                          // virtualLevel was written earlier, so the batch's write updates an
                          // existing row, which is what the trigger fires on. The other keys pass,
                          // so the batch fails only at its last write.
                          RunSql(file,
                                 "CREATE TRIGGER refuse BEFORE UPDATE ON prefs WHEN NEW.key = 'virtualLevel' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by test'); END;");
                      },
                      [](const fs::path& file, FillableDisk&) { RunSql(file, "DROP TRIGGER refuse"); }},
        // WAL pages are written at commit, so the disk fills there.
        MidRunFailure{"DiskFullAtCommit", "disk is full",
                      [](const fs::path&, FillableDisk& disk) { disk.full = true; },
                      [](const fs::path&, FillableDisk& disk) { disk.full = false; }}),
    [](const testing::TestParamInfo<MidRunFailure>& info) { return std::string(info.param.name); });

TEST_F(PreferencesSqlite, ADataDirectoryThatCannotBeMadePlaysInMemoryAndSaysSoOnce) {
    // A regular file in the middle of the path stops the directory from being created for every
    // user, while permission bits would not stop root.
    WriteFile(directory.path / "blocker", "a file where a folder should go");
    SqlitePreferences store(directory.path / "blocker" / "data");
    store.SetInt("level", 3);
    EXPECT_EQ(store.GetInt("level"), 3);
    ASSERT_TRUE(store.SaveProblem());
    EXPECT_TRUE(Contains(*store.SaveProblem(), "blocker/data/prefs.sqlite3")) << *store.SaveProblem();
    EXPECT_EQ(Notices(store), std::vector<std::string>{*store.SaveProblem()});
}

// A way to produce a prefs file that exists but cannot serve as a store. The function must leave
// some bytes behind, as the test compares them with the file that was set aside.
struct CorruptCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

class PreferencesCorrupt : public PreferencesSqlite, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PreferencesCorrupt, FileIsSetAsideAndAFreshStoreWorks) {
    GetParam().make(File());
    // Read before the store opens, to prove that the file is moved aside byte for byte and neither
    // repaired nor cut short.
    const std::string original = ReadFile(File());
    ASSERT_FALSE(original.empty());
    {
        ScopedLogCapture capture;
        SqlitePreferences store(directory.path);

        const fs::path aside = directory.path / "prefs.sqlite3.corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadFile(aside), original);
        // The default comes back, so nothing from the damaged file has been carried over.
        EXPECT_EQ(store.GetInt("Level", 1), 1);
        EXPECT_FALSE(store.HasKey("Level"));

        const std::vector<std::string> notices = Notices(store);
        ASSERT_EQ(notices.size(), 1U);
        EXPECT_TRUE(Contains(notices[0], "prefs.sqlite3.corrupt-1")) << notices[0];
        EXPECT_TRUE(Notices(store).empty()) << "a notice is given once";
        EXPECT_FALSE(store.SaveProblem());
        EXPECT_TRUE(capture.Entries().empty()) << "notices are the caller's to show, not the logger's";

        store.SetInt("Level", 9);
    }
    SqlitePreferences reopened(directory.path);
    // The value was saved to the fresh file, and opening that file is no longer worth a notice.
    EXPECT_EQ(reopened.GetInt("Level"), 9);
    EXPECT_TRUE(Notices(reopened).empty());
}

INSTANTIATE_TEST_SUITE_P(
    PreferenceFiles, PreferencesCorrupt,
    testing::Values(
        CorruptCase{"NotADatabase",
                    [](const fs::path& file) {
                        std::string text;
                        // Makes 200 lines of 18 bytes, 3600 in all, well beyond SQLite's 100-byte
                        // header, so a whole header is there to be refused.
                        for (int i = 0; i < 200; ++i) text += "level=3 coins=120\n";
                        WriteFile(file, text);
                    }},
        CorruptCase{"DamagedPages",
                    [](const fs::path& file) {
                        // Two thousand rows spread the table over many pages, so there is
                        // something behind the first page to damage.
                        RunSql(
                            file,
                            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                            "  INSERT INTO prefs SELECT 'key-' || i, i FROM n;");
                        // Keep the valid header page, overwrite the b-tree pages after it.
                        std::string bytes = ReadFile(file);
                        ASSERT_GT(bytes.size(), 3U * 4096U);
                        // Starts at the second page, taking SQLite's default page size of 4096,
                        // and overwrites every seventh byte. The length stays the same and the
                        // first page stays whole, so the damage shows only when the later pages
                        // are read.
                        for (std::size_t i = 4096; i < bytes.size(); i += 7)
                            bytes[i] = static_cast<char>(0xA5);
                        WriteFile(file, bytes);
                    }},
        CorruptCase{
            "ForeignTable",
            [](const fs::path& file) {
                // A sound database whose prefs table has other columns, so a check of the file's
                // integrity alone would accept it.
                RunSql(file,
                       "CREATE TABLE prefs (name TEXT, amount REAL); INSERT INTO prefs VALUES ('a', 1.5);");
            }},
        // Every value would read as unset and be written over with the defaults, every run.
        CorruptCase{"TextValueColumn",
                    [](const fs::path& file) {
                        RunSql(file,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                               "INSERT INTO prefs VALUES ('currency', '900');");
                    }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesSqlite, EarlierAsideFilesAndSidecarsAreKept) {
    WriteFile(directory.path / "prefs.sqlite3.corrupt-1", "first");
    // Number 2 is taken by a sidecar alone. A file set aside as corrupt-2 would then sit beside a
    // foreign log, which SQLite would take for its own because it finds the log by name.
    WriteFile(directory.path / "prefs.sqlite3.corrupt-2-wal", "orphaned wal");
    WriteFile(File(), std::string(4096, 'x'));
    WriteFile(directory.path / "prefs.sqlite3-wal", "garbage wal");
    WriteFile(directory.path / "prefs.sqlite3-shm", "garbage shm");

    SqlitePreferences store(directory.path);
    EXPECT_EQ(Notices(store).size(), 1U);

    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-1"), "first");
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-2-wal"), "orphaned wal");
    EXPECT_FALSE(fs::exists(directory.path / "prefs.sqlite3.corrupt-2"));
    // The first number that is free for the file and its sidecars together, as 1 is used by a file
    // and 2 by a log.
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-3"), std::string(4096, 'x'));
    // The log moves under the same number as its database, so the two still belong together by
    // name.
    EXPECT_EQ(ReadFile(directory.path / "prefs.sqlite3.corrupt-3-wal"), "garbage wal");
    // The -shm file is only an index that SQLite rebuilds on open, so its bytes are not kept.
    EXPECT_TRUE(fs::exists(directory.path / "prefs.sqlite3.corrupt-3-shm"));
    EXPECT_FALSE(fs::exists(directory.path / "prefs.sqlite3-wal"));

    store.SetInt("Level", 2);
    EXPECT_EQ(SqlitePreferences(directory.path).GetInt("Level"), 2);
}

// A case in which the name of the database or of one of its sidecars is held by something that is
// not a regular file.
struct StrayCase {
    const char* name;
    const char* path;       // what is damaged, in the data directory
    bool keepsSavedValues;  // only a damaged sidecar leaves the saved file in use
    std::function<void(const fs::path& where)> make;
};

class PreferencesStray : public PreferencesSqlite, public testing::WithParamInterface<StrayCase> {};

TEST_P(PreferencesStray, IsSetAsideAndTheStoreStartsWritable) {
    {
        // The temporary store closes at the end of the statement, which leaves a saved value in
        // the file before the damage is done.
        SqlitePreferences(directory.path).SetInt("Level", 4);
    }
    const fs::path where = directory.path / GetParam().path;
    // Clears the name for the case's own entry. In the cases for the main file this deletes the
    // saved value; for a sidecar that is already gone it does nothing.
    fs::remove(where);
    GetParam().make(where);

    std::optional<int> level;
    std::vector<std::string> notices;
    {
        SqlitePreferences store(directory.path);
        // Read before the next write and kept for later, so the result is checked after the store
        // has closed.
        level = store.HasKey("Level") ? std::optional(store.GetInt("Level")) : std::nullopt;
        notices = Notices(store);
        EXPECT_FALSE(store.SaveProblem());
        store.SetInt("Coins", 7);
    }
    EXPECT_EQ(level, GetParam().keepsSavedValues ? std::optional(4) : std::nullopt);
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_TRUE(Contains(notices[0], where.string())) << notices[0];
    // "prefs.sqlite3" has 13 characters, so skipping them leaves the sidecar's ending:
    // "prefs.sqlite3-wal" gives "-wal" and the name "prefs.sqlite3.corrupt-1-wal". For the main
    // file nothing is added.
    const std::string aside =
        std::string("prefs.sqlite3.corrupt-1") + (GetParam().keepsSavedValues ? GetParam().path + 13 : "");
    EXPECT_TRUE(Contains(notices[0], aside)) << notices[0];
    // symlink_status looks at the link itself. A plain exists() would follow the dangling link and
    // report that nothing is there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(directory.path / aside))) << aside;
    // Coins can be read by a new store only if the earlier one really wrote it to the file.
    EXPECT_EQ(SqlitePreferences(directory.path).GetInt("Coins"), 7);
}

// The FIFO case would also show a store that opens the path without looking at its type first,
// since opening a FIFO for reading waits until a writer appears.
INSTANTIATE_TEST_SUITE_P(
    PreferenceFiles, PreferencesStray,
    testing::Values(StrayCase{"DirectoryForFile", "prefs.sqlite3", false,
                              [](const fs::path& p) { fs::create_directory(p); }},
                    StrayCase{"FifoForFile", "prefs.sqlite3", false,
                              [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
                    StrayCase{"DanglingLinkForFile", "prefs.sqlite3", false,
                              [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone", p); }},
                    StrayCase{"DirectoryForWal", "prefs.sqlite3-wal", true,
                              [](const fs::path& p) { fs::create_directory(p); }},
                    StrayCase{"DirectoryForShm", "prefs.sqlite3-shm", true,
                              [](const fs::path& p) { fs::create_directory(p); }}),
    [](const testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

}  // namespace

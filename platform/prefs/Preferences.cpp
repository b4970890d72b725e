#include "platform/prefs/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/prefs/Sqlite.h"

namespace Engine {

void Preferences::SetInt(std::string_view key, int value) {
    Store(key, value);
    // A copy, so an observer may replace itself while it runs.
    if (WriteObserver observer = writeObserver) observer(key, value);
}

void Preferences::DeleteKey(std::string_view key) {
    Erase(key);
    if (WriteObserver observer = writeObserver) observer(key, std::nullopt);
}

void Preferences::SetNoticeObserver(NoticeObserver observer) {
    noticeObserver = std::move(observer);
    if (!noticeObserver) return;
    for (const std::string& message : std::exchange(heldNotices, {})) noticeObserver(message);
}

void Preferences::Notice(std::string message) {
    if (noticeObserver) {
        noticeObserver(message);
    } else {
        heldNotices.push_back(std::move(message));
    }
}

void Preferences::ReportSaveProblem(std::string message) {
    if (saveProblem) return;
    saveProblem = message;
    Notice(std::move(message));
}

Preferences::Batch::Batch(Preferences& store) : store(store), uncaughtAtStart(std::uncaught_exceptions()) {
    if (store.batchDepth++ == 0) store.BeginBatch();
}

Preferences::Batch::~Batch() {
    if (--store.batchDepth != 0) return;
    if (std::uncaught_exceptions() > uncaughtAtStart) {
        store.AbandonBatch();
    } else {
        store.CommitBatch();
    }
}

std::optional<int> MemoryPreferences::Find(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void MemoryPreferences::Store(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::Erase(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

namespace {

using Sqlite::Check;
using Sqlite::Fail;
using Sqlite::StatementUse;
using Sqlite::StepToEnd;

// Whether an error at open says the file's contents are not a store we can use, as opposed to
// a problem of access or resources that moving the file aside would not cure.
bool IsContentError(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // at open: a "prefs" table or index of another shape
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

void BindKey(sqlite3* db, sqlite3_stmt* statement, std::string_view key) {
    if (key.size() > static_cast<std::size_t>(INT_MAX))
        throw std::runtime_error("Preference key is too long");
    // A null pointer would bind SQL NULL, so an empty view must still point somewhere.
    const char* text = key.data() ? key.data() : "";
    Check(db, sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC),
          "Binding a preference key failed");
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// The integrity report lists every damaged page; the one-time warning needs only its start.
std::string Summarize(std::string_view report) {
    constexpr std::size_t Limit = 160;
    std::string summary;
    for (char c : report.substr(0, Limit)) summary += c == '\n' ? ' ' : c;
    if (report.size() > Limit) summary += "...";
    return summary;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// What stands at `path` when it is present but cannot be a file SQLite reads and writes, in words
// for the notice; nullopt when nothing is there or it is a regular file (or a link to one).
std::optional<std::string> Damage(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status own = fs::symlink_status(path, error);
    if (!fs::exists(own)) return std::nullopt;
    const fs::file_status target = fs::status(path, error);
    if (fs::is_regular_file(target)) return std::nullopt;
    if (fs::is_symlink(own) && !fs::exists(target)) return "a link to nothing";
    if (fs::is_directory(target)) return "a directory";
    if (fs::is_fifo(target)) return "a FIFO";
    return "not a regular file";
}

void CheckIntegrity(sqlite3* db) {
    const Sqlite::Statement check =
        Sqlite::Prepare(db, "PRAGMA integrity_check", "Checking the preferences file failed");
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) Fail(db, code, "Checking the preferences file failed");
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok") {
        throw Sqlite::Error(SQLITE_CORRUPT, "Integrity check failed: " + Summarize(verdict ? verdict : "?"));
    }
}

// A "prefs" table another program made (a value column of TEXT, other columns) would read as
// unset on every start and be written over with defaults; it is reported as not ours instead.
void CheckLayout(sqlite3* db) {
    const Sqlite::Statement columns =
        Sqlite::Prepare(db, "PRAGMA table_info(prefs)", "Reading the preferences layout failed");
    std::vector<std::string> found;
    int code;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        std::string column;
        for (int field : {1, 2}) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), field));
            for (const char* c = text ? text : ""; *c; ++c)
                column += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            column += field == 1 ? " " : "";
        }
        if (sqlite3_column_int(columns.get(), 5) != 0) column += " KEY";
        found.push_back(std::move(column));
    }
    if (code != SQLITE_DONE) Fail(db, code, "Reading the preferences layout failed");
    if (found != std::vector<std::string>{"KEY TEXT KEY", "VALUE INTEGER"}) {
        std::string layout;
        for (const std::string& column : found) layout += (layout.empty() ? "" : ", ") + column;
        throw Sqlite::Error(SQLITE_FORMAT,
                            "its \"prefs\" table is not laid out as this game keeps it (" + layout + ")");
    }
}

std::map<std::string, int, std::less<>> ReadValues(sqlite3* db) {
    const Sqlite::Statement select =
        Sqlite::Prepare(db, "SELECT key, value FROM prefs", "Reading the preferences failed");
    std::map<std::string, int, std::less<>> values;
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        // Rows this store cannot have written are left in the file but read as absent; a value
        // that is not a 32-bit whole number is said, so the default it reads as is no surprise.
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        const int size = sqlite3_column_bytes(select.get(), 0);
        std::string key(text, static_cast<std::size_t>(size));
        const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
        if (sqlite3_column_type(select.get(), 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
            Log::Warning("The saved value of '" + key + "' is not a 32-bit whole number; it reads as unset");
            continue;
        }
        values.insert_or_assign(std::move(key), static_cast<int>(value));
    }
    if (code != SQLITE_DONE) Fail(db, code, "Reading the preferences failed");
    return values;
}

// A file: URI that opens `path` as it is, whatever characters it holds.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char character : std::filesystem::absolute(path).string()) {
        const auto c = static_cast<unsigned char>(character);
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += Hex[c >> 4];
            uri += Hex[c & 0xf];
        }
    }
    return uri + "?" + std::string(query);
}

// The saved values as far as they can still be read without writing anything. A WAL file in a
// folder that cannot be written can only be read as immutable: what the last checkpoint left.
std::map<std::string, int, std::less<>> ReadWithoutWriting(const std::filesystem::path& file) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(FileUri(file, query).c_str(), &raw,
                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        const Sqlite::Database db(raw);
        if (opened != SQLITE_OK) continue;
        try {
            CheckIntegrity(db.get());
            CheckLayout(db.get());
            return ReadValues(db.get());
        } catch (const Sqlite::Error& failure) {
            if (IsContentError(failure.Code())) return {};
        }
    }
    return {};
}

}  // namespace

SqlitePreferences::SqlitePreferences(const std::filesystem::path& dataDirectory)
    : filePath(dataDirectory / FileName) {
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        PlayOnInMemory("the data directory '" + dataDirectory.string() +
                       "' cannot be created: " + error.message());
        return;
    }
    if (!LockDataDirectory()) {
        PlayOnInMemory("another copy of the game is using the data directory '" + dataDirectory.string() +
                       "'");
        return;
    }
    OpenOrSetAside();
    Host::OnSavedDataLost([this] {
        if (!db) return;  // already playing on in memory, and said so
        Close();
        ReportSaveProblem(
            "Progress could not be saved to '" + filePath.string() +
            "' (the browser did not store it); the game plays on and keeps this run's progress in "
            "memory only");
    });
}

SqlitePreferences::~SqlitePreferences() {
    Host::OnSavedDataLost({});
    Close();
    if (lockFile >= 0) ::close(lockFile);  // closing lets the lock go
}

bool SqlitePreferences::LockDataDirectory() {
    const std::filesystem::path lockPath = WithSuffix(filePath, LockSuffix);
    lockFile = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder where not even the lock can be made cannot be written either; opening says so.
    if (lockFile < 0) return true;
    if (::flock(lockFile, LOCK_EX | LOCK_NB) == 0) return true;
    usedElsewhere = errno == EWOULDBLOCK;
    ::close(lockFile);
    lockFile = -1;
    return !usedElsewhere;
}

void SqlitePreferences::OpenOrSetAside() {
    try {
        SetAsideStrayFiles();
        try {
            Open();
            return;
        } catch (const Sqlite::Error& failure) {
            if (!IsContentError(failure.Code())) throw;
            // Closing would otherwise checkpoint the WAL into the file and delete it; both are kept
            // as found.
            if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Close();
            const std::filesystem::path aside = MoveAside();
            Notice("The saved progress in '" + filePath.string() + "' could not be read (" + failure.what() +
                   "); it was moved to '" + aside.string() + "' and the game starts from default values");
        }
        Open();
    } catch (const std::exception& failure) {
        PlayOnInMemory(failure.what());
    }
}

void SqlitePreferences::SetAsideStrayFiles() {
    if (const auto damage = Damage(filePath)) {
        const std::filesystem::path aside = MoveAside();
        Notice("'" + filePath.string() + "' is " + *damage +
               ", not a saved-progress file; it was moved to '" + aside.string() +
               "' and the game starts from default values");
    }
    for (std::string_view sidecar : {"-wal", "-shm"}) {
        const std::filesystem::path path = WithSuffix(filePath, sidecar);
        const auto damage = Damage(path);
        if (!damage) continue;
        const std::filesystem::path aside = WithSuffix(AsidePath(), sidecar);
        std::filesystem::rename(path, aside);
        Notice("'" + path.string() + "' is " + *damage + ", not a file of the saved progress in '" +
               filePath.string() + "'; it was moved to '" + aside.string() + "'");
    }
}

void SqlitePreferences::Close() {
    upsert.reset();
    remove.reset();
    db.reset();
    inTransaction = false;
}

void SqlitePreferences::Open() {
    mirror.clear();
    sqlite3* handle = nullptr;
    const int opened =
        sqlite3_open_v2(filePath.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(handle);  // a handle comes back even when opening fails, and must be closed
    Check(db.get(), opened, "Opening the preferences file failed");
    // SQLite falls back to reading when the file may not be written; every later write would fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw std::runtime_error("the file is read-only");
    sqlite3_extended_result_codes(db.get(), 1);
    // Another process (a second copy of the game) may briefly hold the write lock.
    sqlite3_busy_timeout(db.get(), 1000);

    CheckIntegrity(db.get());
    // A no-op on an existing file, so a foreign "prefs" table is reported below, untouched.
    Check(db.get(),
          sqlite3_exec(
              db.get(),
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
              nullptr, nullptr, nullptr),
          "Creating the preferences table failed");
    CheckLayout(db.get());
    mirror = ReadValues(db.get());

    upsert = Sqlite::Prepare(
        db.get(),
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
        "excluded.value",
        "Preparing the preference write failed");
    remove = Sqlite::Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1",
                             "Preparing the preference deletion failed");

    // Only now that the file is known to be ours may the header change. The target's journal
    // (WAL on a disk) plus synchronous=FULL makes every commit reach the disk before the commit
    // returns; in the browser each commit is copied to IndexedDB (Host::SavedDataCommitted).
    // Failing here says nothing about the contents, so it must not count as corruption.
    const std::string journal = std::string("PRAGMA journal_mode=") + Host::SavedDataJournalMode();
    for (const char* pragma : {journal.c_str(), "PRAGMA synchronous=FULL"}) {
        if (sqlite3_exec(db.get(), pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("Configuring the preferences file failed (") + pragma +
                                     "): " + sqlite3_errmsg(db.get()));
        }
    }
}

void SqlitePreferences::PlayOnInMemory(const std::string& reason) {
    Close();
    mirror = Damage(filePath) || !Exists(filePath) ? Values{} : ReadWithoutWriting(filePath);
    ReportSaveProblem("Progress will not be saved to '" + filePath.string() + "' (" + reason +
                      "); the game plays on and keeps this run's progress in memory only");
}

void SqlitePreferences::FailWrite(const std::string& reason) {
    // The file keeps its last commit: a transaction is undone as a whole.
    if (inTransaction) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    Close();
    ReportSaveProblem("Progress could not be saved to '" + filePath.string() + "' (" + reason +
                      "); the game plays on and keeps this run's progress in memory only");
}

std::filesystem::path SqlitePreferences::AsidePath() const {
    static constexpr std::string_view Sidecars[] = {"-wal", "-shm"};
    for (int n = 1;; ++n) {
        std::filesystem::path aside = WithSuffix(filePath, ".corrupt-" + std::to_string(n));
        bool taken = Exists(aside);
        for (std::string_view sidecar : Sidecars) taken = taken || Exists(WithSuffix(aside, sidecar));
        if (!taken) return aside;
    }
}

std::filesystem::path SqlitePreferences::MoveAside() const {
    const std::filesystem::path aside = AsidePath();
    // The sidecars keep SQLite's naming next to the moved file, so the pair can still be opened
    // together to recover what was in it.
    std::filesystem::rename(filePath, aside);
    for (std::string_view sidecar : {"-wal", "-shm"}) {
        const std::filesystem::path from = WithSuffix(filePath, sidecar);
        if (Exists(from)) std::filesystem::rename(from, WithSuffix(aside, sidecar));
    }
    return aside;
}

std::optional<int> SqlitePreferences::Find(std::string_view key) const {
    auto it = mirror.find(key);
    if (it == mirror.end()) return std::nullopt;
    return it->second;
}

void SqlitePreferences::Write(sqlite3_stmt* statement, std::string_view what) {
    if (InBatch() && !inTransaction) {
        // Taken at the batch's first write, so a batch that writes nothing costs nothing.
        Check(db.get(), sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              "Starting a preferences transaction failed");
        inTransaction = true;
    }
    StepToEnd(db.get(), statement, what);
    if (!inTransaction) Host::SavedDataCommitted();
}

void SqlitePreferences::Store(std::string_view key, int value) {
    auto it = mirror.find(key);
    if (it != mirror.end() && it->second == value) return;  // already stored
    if (db) {
        try {
            StatementUse use(upsert.get());
            BindKey(db.get(), upsert.get(), key);
            Check(db.get(), sqlite3_bind_int(upsert.get(), 2, value), "Binding a preference value failed");
            Write(upsert.get(), "Writing a preference failed");
        } catch (const std::runtime_error& failure) {
            FailWrite(failure.what());
        }
    }
    if (it != mirror.end()) {
        it->second = value;
    } else {
        mirror.emplace(std::string(key), value);
    }
}

void SqlitePreferences::Erase(std::string_view key) {
    auto it = mirror.find(key);
    if (it == mirror.end()) return;  // nothing stored either
    if (db) {
        try {
            StatementUse use(remove.get());
            BindKey(db.get(), remove.get(), key);
            Write(remove.get(), "Deleting a preference failed");
        } catch (const std::runtime_error& failure) {
            FailWrite(failure.what());
        }
    }
    mirror.erase(it);
}

void SqlitePreferences::BeginBatch() { batchSnapshot = mirror; }

void SqlitePreferences::CommitBatch() {
    batchSnapshot.clear();
    if (!inTransaction) return;
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        FailWrite(std::string("Committing the preferences failed: ") + sqlite3_errmsg(db.get()));
        return;
    }
    inTransaction = false;
    Host::SavedDataCommitted();
}

void SqlitePreferences::AbandonBatch() {
    mirror = std::exchange(batchSnapshot, {});
    if (!inTransaction) return;
    inTransaction = false;
    if (sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
        FailWrite(std::string("Undoing the preferences failed: ") + sqlite3_errmsg(db.get()));
    }
}

}  // namespace Engine

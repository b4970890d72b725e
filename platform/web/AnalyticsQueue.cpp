/*
 * Keeps analytics calls in an SQLite table, and those that cannot be sent in a second one. The
 * constructor opens the connection, creates the tables and prepares the statements that the other
 * methods reuse, each use being wrapped in a StatementUse. Append and Remove are single statements
 * that commit by themselves, while SetAside needs a transaction of its own because it changes both
 * tables. For a queue on disk, the host is told after each committed change to the entries.
 */
#include "platform/web/AnalyticsQueue.h"

#include <sqlite3.h>

#include <climits>
#include <string>

#include "platform/host/Host.h"

namespace Engine {

using Sqlite::Check;
using Sqlite::Fail;
using Sqlite::StatementUse;
using Sqlite::StepToEnd;

AnalyticsQueue::AnalyticsQueue(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned before the result is checked: SQLite usually returns a handle even when opening fails,
    // and it is needed both to read the error message and to be closed.
    db.reset(handle);
    Check(db.get(), opened, "Opening the analytics queue failed");
    // No busy timeout: a write that would wait for the preferences' commit (or another copy of
    // the game) fails at once instead of stalling the frame; the caller retries it later.
    sqlite3_busy_timeout(db.get(), 0);
    // SQLite treats this name as a private in-memory database, so there is no file for the host to
    // hear about.
    onDisk = file != ":memory:";
    constexpr std::string_view preparing = "Preparing the analytics queue failed";
    const std::string journal =
        std::string("PRAGMA journal_mode=") + (onDisk ? Host::SavedDataJournalMode() : "MEMORY");
    // The tables must exist before the statements below are prepared, since SQLite compiles a
    // statement against the current schema. AUTOINCREMENT keeps the number of a deleted entry from
    // being given out again, so an id stays unique to its call. The dead letters have no numbering
    // of their own because they keep the id from the queue.
    for (const char* sql :
         {journal.c_str(), "PRAGMA synchronous=FULL",
          "CREATE TABLE IF NOT EXISTS analytics_queue (id INTEGER PRIMARY KEY AUTOINCREMENT, "
          "payload TEXT NOT NULL)",
          "CREATE TABLE IF NOT EXISTS analytics_dead_letter (id INTEGER PRIMARY KEY, payload TEXT NOT NULL, "
          "reason TEXT NOT NULL)"}) {
        Check(db.get(), sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), preparing);
    }
    insert = Sqlite::Prepare(db.get(), "INSERT INTO analytics_queue (payload) VALUES (?1)", preparing);
    select =
        Sqlite::Prepare(db.get(), "SELECT id, payload FROM analytics_queue ORDER BY id LIMIT ?1", preparing);
    remove = Sqlite::Prepare(db.get(), "DELETE FROM analytics_queue WHERE id = ?1", preparing);
    count = Sqlite::Prepare(db.get(), "SELECT COUNT(*) FROM analytics_queue", preparing);
    // The payload is copied inside SQL. An id that is not in the queue selects no row and so
    // inserts nothing; one already among the dead letters is replaced.
    keepAside = Sqlite::Prepare(db.get(),
                                "INSERT OR REPLACE INTO analytics_dead_letter (id, payload, reason) "
                                "SELECT id, payload, ?2 FROM analytics_queue WHERE id = ?1",
                                preparing);
    countAside = Sqlite::Prepare(db.get(), "SELECT COUNT(*) FROM analytics_dead_letter", preparing);
}

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::InMemory() {
    return std::make_unique<AnalyticsQueue>(":memory:");
}

// Members are destroyed in reverse order of declaration, so the statements go before `db`, which
// has to stay declared ahead of them.
AnalyticsQueue::~AnalyticsQueue() = default;

int64_t AnalyticsQueue::Append(std::string_view payload) {
    StatementUse use(insert.get());
    // A default-constructed view has a null data pointer, which SQLite would bind as NULL and the
    // NOT NULL column would refuse, so "" stands in. SQLITE_STATIC means SQLite makes no copy: the
    // payload must stay unchanged until the step is done.
    Check(db.get(),
          sqlite3_bind_text(insert.get(), 1, payload.data() ? payload.data() : "",
                            static_cast<int>(payload.size()), SQLITE_STATIC),
          "Queueing an analytics call failed");
    StepToEnd(db.get(), insert.get(), "Queueing an analytics call failed");
    if (onDisk) Host::SavedDataCommitted();
    return sqlite3_last_insert_rowid(db.get());
}

std::vector<QueuedCall> AnalyticsQueue::Oldest(std::size_t limit) const {
    StatementUse use(select.get());
    // SQLite takes a signed 64-bit limit. SIZE_MAX, as passed by All, is above INT64_MAX on a
    // 64-bit build and is bound as INT64_MAX; a limit of 1 is bound as 1.
    const auto bound =
        limit > static_cast<std::size_t>(INT64_MAX) ? INT64_MAX : static_cast<sqlite3_int64>(limit);
    Check(db.get(), sqlite3_bind_int64(select.get(), 1, bound), "Reading the analytics queue failed");
    std::vector<QueuedCall> calls;
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        // The text is fetched before its size, so that the size is that of the UTF-8 form. Both
        // are copied into the string at once, as the pointer does not outlive the next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        const int size = sqlite3_column_bytes(select.get(), 1);
        calls.push_back({sqlite3_column_int64(select.get(), 0),
                         text ? std::string(text, static_cast<std::size_t>(size)) : ""});
    }
    // The loop also ends on an error, so a list cut short by a failed read is not returned as if
    // it were complete.
    if (code != SQLITE_DONE) Fail(db.get(), code, "Reading the analytics queue failed");
    return calls;
}

void AnalyticsQueue::DeleteRow(int64_t id) {
    StatementUse use(remove.get());
    Check(db.get(), sqlite3_bind_int64(remove.get(), 1, id), "Removing a delivered analytics call failed");
    StepToEnd(db.get(), remove.get(), "Removing a delivered analytics call failed");
}

void AnalyticsQueue::Remove(int64_t id) {
    DeleteRow(id);
    if (onDisk) Host::SavedDataCommitted();
}

namespace {
std::size_t CountOf(sqlite3* db, sqlite3_stmt* statement) {
    StatementUse use(statement);
    // COUNT(*) yields one row even for an empty table, so a step without a row is a failure, not a
    // zero.
    if (const int code = sqlite3_step(statement); code != SQLITE_ROW)
        Fail(db, code, "Counting the analytics queue failed");
    return static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
}
}  // namespace

std::size_t AnalyticsQueue::Count() const { return CountOf(db.get(), count.get()); }

std::size_t AnalyticsQueue::SetAsideCount() const { return CountOf(db.get(), countAside.get()); }

void AnalyticsQueue::SetAside(int64_t id, std::string_view reason) {
    constexpr std::string_view failed = "Setting an analytics call aside failed";
    // Takes the write lock at the start. If another connection holds it, this throws before the
    // try block, with no transaction to roll back.
    Check(db.get(), sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), failed);
    try {
        {
            StatementUse use(keepAside.get());
            Check(db.get(), sqlite3_bind_int64(keepAside.get(), 1, id), failed);
            Check(db.get(),
                  sqlite3_bind_text(keepAside.get(), 2, reason.data() ? reason.data() : "",
                                    static_cast<int>(reason.size()), SQLITE_TRANSIENT),
                  failed);
            StepToEnd(db.get(), keepAside.get(), failed);
        }
        // The delete must follow the copy, which reads the payload from this row. If entry 7 is
        // copied and the delete or commit then fails, the rollback leaves 7 in the queue and takes
        // the copy back.
        DeleteRow(id);
        Check(db.get(), sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), failed);
    } catch (...) {
        // The result is ignored so that the first error is the one rethrown; SQLite may already
        // have rolled back by itself.
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Told after the commit: the browser copies the file as it stands when told.
    if (onDisk) Host::SavedDataCommitted();
}

}  // namespace Engine

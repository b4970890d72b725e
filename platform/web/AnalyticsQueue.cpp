#include "platform/web/AnalyticsQueue.h"

#include <sqlite3.h>

#include <climits>
#include <stdexcept>

namespace Engine {

namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Check(sqlite3* db, int code, std::string_view what) {
    if (code != SQLITE_OK) Fail(db, what);
}

// Resets a cached statement however its use ends, so it never holds a read transaction.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

}  // namespace

void AnalyticsQueue::DatabaseCloser::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
void AnalyticsQueue::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

AnalyticsQueue::AnalyticsQueue(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(handle);
    Check(db.get(), opened, "Opening the analytics queue failed");
    // The preferences connection may hold the write lock for the length of its own commit.
    sqlite3_busy_timeout(db.get(), 1000);
    const bool onDisk = file != ":memory:";
    for (const char* sql : {onDisk ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=MEMORY", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS analytics_queue (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "payload TEXT NOT NULL)"}) {
        Check(db.get(), sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), "Preparing the analytics queue failed");
    }
    insert = Prepare("INSERT INTO analytics_queue (payload) VALUES (?1)");
    select = Prepare("SELECT id, payload FROM analytics_queue ORDER BY id LIMIT ?1");
    remove = Prepare("DELETE FROM analytics_queue WHERE id = ?1");
    count = Prepare("SELECT COUNT(*) FROM analytics_queue");
}

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::InMemory() { return std::make_unique<AnalyticsQueue>(":memory:"); }

AnalyticsQueue::~AnalyticsQueue() = default;

AnalyticsQueue::Statement AnalyticsQueue::Prepare(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    Check(db.get(), sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr), "Preparing the analytics queue failed");
    return Statement(raw);
}

int64_t AnalyticsQueue::Append(std::string_view payload) {
    StatementUse use(insert.get());
    Check(db.get(), sqlite3_bind_text(insert.get(), 1, payload.data() ? payload.data() : "", static_cast<int>(payload.size()),
                                      SQLITE_STATIC),
          "Queueing an analytics call failed");
    if (sqlite3_step(insert.get()) != SQLITE_DONE) Fail(db.get(), "Queueing an analytics call failed");
    return sqlite3_last_insert_rowid(db.get());
}

std::vector<QueuedCall> AnalyticsQueue::Oldest(std::size_t limit) const {
    StatementUse use(select.get());
    const auto bound = limit > static_cast<std::size_t>(INT64_MAX) ? INT64_MAX : static_cast<sqlite3_int64>(limit);
    Check(db.get(), sqlite3_bind_int64(select.get(), 1, bound), "Reading the analytics queue failed");
    std::vector<QueuedCall> calls;
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
        const int size = sqlite3_column_bytes(select.get(), 1);
        calls.push_back({sqlite3_column_int64(select.get(), 0), text ? std::string(text, static_cast<std::size_t>(size)) : ""});
    }
    if (code != SQLITE_DONE) Fail(db.get(), "Reading the analytics queue failed");
    return calls;
}

void AnalyticsQueue::Remove(int64_t id) {
    StatementUse use(remove.get());
    Check(db.get(), sqlite3_bind_int64(remove.get(), 1, id), "Removing a delivered analytics call failed");
    if (sqlite3_step(remove.get()) != SQLITE_DONE) Fail(db.get(), "Removing a delivered analytics call failed");
}

std::size_t AnalyticsQueue::Count() const {
    StatementUse use(count.get());
    if (sqlite3_step(count.get()) != SQLITE_ROW) Fail(db.get(), "Counting the analytics queue failed");
    return static_cast<std::size_t>(sqlite3_column_int64(count.get(), 0));
}

}  // namespace Engine

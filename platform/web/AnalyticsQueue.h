#pragma once
// The durable queue of analytics calls waiting for delivery: a table in the saved-data SQLite
// file, on a connection of its own (the preferences keep theirs), in WAL mode with
// synchronous=FULL. An append is on disk when it returns, so a call survives the game being
// killed; an entry leaves the file only through Remove, after its delivery was confirmed.
//
// Entries are JSON texts, numbered in the order they were appended. An entry that can never be
// sent (it is not text a request can carry) is set aside into a second table, the dead letters,
// kept for a person to look at, so that the entries behind it are still delivered. The queue
// assumes the preferences store opened (and, if need be, repaired) the file first.
//
// Writes never wait for a lock: another connection holding the file's write lock makes Append
// throw at once, and the caller keeps the call and tries again later.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/Sqlite.h"

namespace Engine {

struct QueuedCall {
    int64_t id = 0;
    std::string payload;
};

class AnalyticsQueue {
public:
    // Opens (creating if needed) the queue table in `file`. Throws std::runtime_error carrying
    // SQLite's message when the file or the table cannot be used.
    explicit AnalyticsQueue(const std::filesystem::path& file);
    // A queue that lives for the object's lifetime only (tests, and runs without saved data).
    static std::unique_ptr<AnalyticsQueue> InMemory();
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Returns the new entry's number. Throws std::runtime_error when the write fails.
    int64_t Append(std::string_view payload);
    // The oldest `limit` entries, oldest first.
    std::vector<QueuedCall> Oldest(std::size_t limit) const;
    std::vector<QueuedCall> All() const { return Oldest(SIZE_MAX); }
    // Removing an entry that is not there is not an error.
    void Remove(int64_t id);
    std::size_t Count() const;
    // Moves the entry to the dead letters with `reason`, in one transaction; an entry that is not
    // there is not an error.
    void SetAside(int64_t id, std::string_view reason);
    std::size_t SetAsideCount() const;

private:
    // Deletes the entry's row; the caller tells the host once the change is committed.
    void DeleteRow(int64_t id);

    Sqlite::Database db;
    Sqlite::Statement insert;
    Sqlite::Statement select;
    Sqlite::Statement remove;
    Sqlite::Statement count;
    bool onDisk = false;  // a file in the saved-data folder, not the in-memory queue of tests
    Sqlite::Statement keepAside;
    Sqlite::Statement countAside;
};

}  // namespace Engine

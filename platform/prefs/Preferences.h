#pragma once
// Integer preferences: the small key/value store the game keeps between runs (level reached,
// currency, settings).
//
// Reads never fail: a missing key reads as the caller's default. A write always takes effect for
// the run and is then reported to the write observer. Whether it also reaches the disk is the
// concrete store's business: a store that can no longer write plays on in memory and says why
// once, through SaveProblem and a notice, instead of failing the caller.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/Sqlite.h"

namespace Engine {

class Preferences {
public:
    // Told the key and the new value (nullopt for a deletion) after every SetInt and DeleteKey,
    // including ones that left the stored value as it was.
    using WriteObserver = std::function<void(std::string_view key, std::optional<int> value)>;
    // Told each message the store has to say once to the player: damage found and set aside, or
    // progress that will not be saved.
    using NoticeObserver = std::function<void(const std::string& message)>;

    // The writes made while a Batch is alive land together: on disk in one transaction when the
    // outermost batch ends, so a crash keeps all of them or none. Reads see each write at once.
    // A batch left by an exception undoes its writes, on disk and in memory, so a step that
    // failed half-way leaves the state it started from; its writes are not reported again.
    class Batch {
    public:
        explicit Batch(Preferences& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences& store;
        int uncaughtAtStart;
    };

    Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    virtual ~Preferences() = default;

    int GetInt(std::string_view key, int defaultValue = 0) const { return Find(key).value_or(defaultValue); }
    bool HasKey(std::string_view key) const { return Find(key).has_value(); }
    void SetInt(std::string_view key, int value);
    // Deleting a missing key is not an error.
    void DeleteKey(std::string_view key);

    // Replaces the observer; an empty function removes it.
    void SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }
    // Notices given before an observer was set are held and handed to the first one set, in order.
    void SetNoticeObserver(NoticeObserver observer);

    // Why this run's progress is not being saved, once the store has fallen back to memory;
    // nullopt while writes reach the disk, and always for a store that never promised to keep
    // anything past the run.
    const std::optional<std::string>& SaveProblem() const { return saveProblem; }

protected:
    virtual std::optional<int> Find(std::string_view key) const = 0;
    virtual void Store(std::string_view key, int value) = 0;
    virtual void Erase(std::string_view key) = 0;
    // Called for the outermost batch only.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
    virtual void AbandonBatch() = 0;

    bool InBatch() const { return batchDepth > 0; }
    void Notice(std::string message);
    // Records the first problem as SaveProblem and gives it as a notice; later ones are dropped,
    // since the player has been told already.
    void ReportSaveProblem(std::string message);

private:
    WriteObserver writeObserver;
    NoticeObserver noticeObserver;
    std::vector<std::string> heldNotices;
    std::optional<std::string> saveProblem;
    int batchDepth = 0;
};

// Keeps the values for the lifetime of the object only.
class MemoryPreferences final : public Preferences {
protected:
    std::optional<int> Find(std::string_view key) const override;
    void Store(std::string_view key, int value) override;
    void Erase(std::string_view key) override;
    void BeginBatch() override { snapshot = values; }
    void CommitBatch() override { snapshot.clear(); }
    void AbandonBatch() override { values = std::exchange(snapshot, {}); }

private:
    std::map<std::string, int, std::less<>> values;
    std::map<std::string, int, std::less<>> snapshot;
};

// Keeps the values in "prefs.sqlite3" inside a data directory.
//
// Durability: a write outside a batch commits one statement, a batch commits one transaction,
// and the file runs in WAL mode with synchronous=FULL, so a change survives a crash or power
// loss once the call (or the batch) has returned.
//
// Reads come from a mirror loaded when the store opens: the store assumes it is the only writer
// of its table while it is open.
//
// Damage is set aside rather than refused, so the game always starts:
// - a file that is not a readable preferences database (not SQLite, failing the integrity check,
//   holding a "prefs" table of another layout than (key TEXT PRIMARY KEY, value INTEGER)), or
//   anything but a regular file in its place (a
//   directory, a FIFO, a dangling link), is moved to "prefs.sqlite3.corrupt-<n>" (the lowest n
//   not yet used, with its -wal and -shm files alongside under the same suffix) and a fresh
//   store takes its place;
// - a -wal or -shm that is not a regular file is moved aside alone the same way, and the saved
//   values are kept.
// Each is told once as a notice naming the file. One store at a time holds a data directory (an
// advisory lock on "prefs.sqlite3.lock", let go when the store closes or its process dies): a
// second copy of the game on the same folder would otherwise write over the first one's
// progress, so it plays in memory, as below. Where nothing can be written (a read-only file
// or folder, a full disk, a file locked by another process, a write SQLite refuses mid-run) the
// store reads what it can, plays on in memory for the rest of the run, leaves the file as it last
// committed it, and says so once (SaveProblem and a notice).
class SqlitePreferences final : public Preferences {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";
    static constexpr std::string_view LockSuffix = ".lock";

    // Creates dataDirectory if it can. Never throws for the state of the disk.
    explicit SqlitePreferences(const std::filesystem::path& dataDirectory);
    ~SqlitePreferences() override;

    const std::filesystem::path& FilePath() const { return filePath; }
    // Whether another store (another copy of the game) held the data directory when this one
    // opened, so that this one plays in memory.
    bool UsedElsewhere() const { return usedElsewhere; }

protected:
    std::optional<int> Find(std::string_view key) const override;
    void Store(std::string_view key, int value) override;
    void Erase(std::string_view key) override;
    void BeginBatch() override;
    void CommitBatch() override;
    void AbandonBatch() override;

private:
    using Values = std::map<std::string, int, std::less<>>;

    // False when another store holds the data directory.
    bool LockDataDirectory();
    void OpenOrSetAside();
    void SetAsideStrayFiles();
    void Open();
    void Close();
    // Keeps whatever can still be read of the file and stops writing to it.
    void PlayOnInMemory(const std::string& reason);
    void FailWrite(const std::string& reason);
    std::filesystem::path AsidePath() const;
    std::filesystem::path MoveAside() const;
    // Runs one prepared write, inside the batch's transaction when one is open.
    void Write(sqlite3_stmt* statement, std::string_view what);

    std::filesystem::path filePath;
    Values mirror;
    Values batchSnapshot;
    bool inTransaction = false;
    int lockFile = -1;
    bool usedElsewhere = false;
    // Declared before the statements so that they are finalized before it closes.
    Sqlite::Database db;
    Sqlite::Statement upsert;
    Sqlite::Statement remove;
};

}  // namespace Engine

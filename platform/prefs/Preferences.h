#pragma once
// Integer preferences: the small key/value store the game keeps between runs (level reached,
// currency, settings).
//
// Reads never fail: a missing key reads as the caller's default. Writes either take effect and
// are reported to the write observer, or throw and change nothing.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class Preferences {
public:
    // Told the key and the new value (nullopt for a deletion) after every SetInt and DeleteKey
    // that returned normally, including ones that left the stored value as it was.
    using WriteObserver = std::function<void(std::string_view key, std::optional<int> value)>;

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

protected:
    virtual std::optional<int> Find(std::string_view key) const = 0;
    // Throw to refuse a write; the observer then hears nothing.
    virtual void Store(std::string_view key, int value) = 0;
    virtual void Erase(std::string_view key) = 0;

private:
    WriteObserver writeObserver;
};

// Keeps the values for the lifetime of the object only.
class MemoryPreferences final : public Preferences {
protected:
    std::optional<int> Find(std::string_view key) const override;
    void Store(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    std::map<std::string, int, std::less<>> values;
};

// Keeps the values in "prefs.sqlite3" inside a data directory.
//
// Durability: each SetInt or DeleteKey that changes the stored state commits one statement, and
// the file runs in WAL mode with synchronous=FULL, so the change survives a crash or power loss
// once the call has returned. A write SQLite refuses throws std::runtime_error carrying SQLite's
// message and leaves the value as it was.
//
// Reads come from a mirror loaded when the store opens: the store assumes it is the file's only
// writer while it is open.
//
// A file that is not a readable preferences database (not SQLite, failing the integrity check,
// or holding a table that does not fit) is moved aside to "prefs.sqlite3.corrupt-<n>" (the
// lowest n not yet used, with its -wal and -shm files alongside under the same suffix) and a
// fresh, empty store takes its place. That is reported once: as a warning in the log and through
// TakeStartupWarning. Failures that say nothing about the file's contents (no permission, disk
// full, the file locked by another process) throw std::runtime_error instead and touch nothing.
class SqlitePreferences final : public Preferences {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";

    // Creates dataDirectory if needed. Throws std::runtime_error if no usable store can be opened.
    explicit SqlitePreferences(const std::filesystem::path& dataDirectory);
    ~SqlitePreferences() override;

    const std::filesystem::path& FilePath() const { return filePath; }

    // The message about a store found corrupt at open, the first time it is asked for; nullopt
    // afterwards and when the file opened cleanly.
    std::optional<std::string> TakeStartupWarning() { return std::exchange(startupWarning, std::nullopt); }

protected:
    std::optional<int> Find(std::string_view key) const override;
    void Store(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void Open();
    void Close();
    std::filesystem::path MoveAside() const;

    std::filesystem::path filePath;
    std::optional<std::string> startupWarning;
    std::map<std::string, int, std::less<>> mirror;
    // Declared before the statements so that they are finalized before it closes.
    Database db;
    Statement upsert;
    Statement remove;
};

}  // namespace Engine

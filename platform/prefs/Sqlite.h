#pragma once
// What the stores of the saved-data SQLite file share: owning handles, one error type that keeps
// SQLite's result code, and a guard for cached statements. Each store keeps its own connection
// and statements; nothing here holds state.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine::Sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed SQLite call: the caller's words, ": ", then SQLite's message.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    // SQLite's result code (extended where the connection asked for extended codes).
    int Code() const { return code; }

private:
    int code;
};

// Throws Error with the connection's message, or the code's own text when there is no connection.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what);
// Throws unless `code` is SQLITE_OK.
void Check(sqlite3* db, int code, std::string_view what);
// Steps a statement that returns no rows; throws unless it ran to its end.
void StepToEnd(sqlite3* db, sqlite3_stmt* statement, std::string_view what);
Statement Prepare(sqlite3* db, const char* sql, std::string_view what);

// Resets and unbinds a cached statement however its use ends, so it never holds a read
// transaction or a pointer to the caller's text.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

}  // namespace Engine::Sqlite

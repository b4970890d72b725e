/*
 * Turns SQLite result codes into Error exceptions and ties the release of connections and
 * statements to their owning handles.
 */
#include "platform/prefs/Sqlite.h"

#include <sqlite3.h>

namespace Engine::Sqlite {

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

void Fail(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    // Copied before the throw, because later calls on the connection, such as finalizing during
    // unwinding, can overwrite its text.
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw Error(code, message);
}

void Check(sqlite3* db, int code, std::string_view what) {
    if (code != SQLITE_OK) Fail(db, code, what);
}

void StepToEnd(sqlite3* db, sqlite3_stmt* statement, std::string_view what) {
    const int code = sqlite3_step(statement);
    // SQLITE_ROW throws too, so a statement that yields a row counts as failed.
    if (code != SQLITE_DONE) Fail(db, code, what);
}

Statement Prepare(sqlite3* db, const char* sql, std::string_view what) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    Check(db, code, what);
    return statement;
}

StatementUse::~StatementUse() {
    // Reset repeats a failed step's error, which StepToEnd has already thrown, so the result is
    // dropped.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace Engine::Sqlite

#pragma once
// What another reader of a saved-progress file sees of one key right now, as the next start after
// a kill would. It reads the database directly instead of opening a store, which would take the
// data folder's lock from a game still running on it.

#include <sqlite3.h>

#include <filesystem>
#include <optional>

namespace GameTest {

inline std::optional<int> CommittedPref(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
        if (select && sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace GameTest

/*
 * Picks the saved-data folder from the first source that is set; it only builds the path and
 * creates nothing.
 */
#include "app/DataDir.h"

#include <cstdlib>

namespace Overhead {

std::filesystem::path DataDir(const Options& options) {
    namespace fs = std::filesystem;
    if (!options.dataDir.empty()) return options.dataDir;
    // An empty variable counts as unset, since joining onto it would give a path relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "overhead";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/overhead";
    return fs::current_path() / "overhead-data";
}

}  // namespace Overhead

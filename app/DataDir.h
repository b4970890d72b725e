#pragma once
// Where saved data lives: --data-dir, else $XDG_DATA_HOME/overhead, else
// ~/.local/share/overhead.

#include <filesystem>

#include "app/Options.h"

namespace Overhead {

std::filesystem::path DataDir(const Options& options);

}  // namespace Overhead

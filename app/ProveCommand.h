#pragma once
// `overhead prove [--levels A-B] [--seeds A-B]`: the player bot plays each level headless, as
// fast as the machine runs, each from a fresh start of that level (progress set to it in a store
// of its own, then the game's own flow: the Game scene, the level loader, the touch that starts
// it), and a table gives level, result, game time, kills, throws and frames. Without --levels the
// build's bonus runner is played last, from its own scene, won when its finish counts at least
// one item; `--levels run` proves the runner alone. A level not won within LevelTimeLimit
// seconds of game time counts as lost.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Options.h"

namespace Engine {
class Preferences;
}
namespace VornFramework {
class LevelSystem;
}

namespace Overhead {

inline constexpr double LevelTimeLimit = 180.0;

// The bonus runner's row label in the table, and its name for --levels.
inline constexpr std::string_view RunnerLabel = "run";

struct LevelRange {
    int first = 1;
    int last = 1;
};

struct SeedRange {
    uint64_t first = 0;
    uint64_t last = 0;
};

// "A-B" or "A": whole numbers from 1 (levels) or 0 (seeds), A <= B; nullopt otherwise.
std::optional<LevelRange> ParseLevelRange(std::string_view text);
std::optional<SeedRange> ParseSeedRange(std::string_view text);

// A store of its own with the progress set to the level of global 0-based index `index`, as the
// level system saves it.
std::unique_ptr<Engine::Preferences> ProgressAt(const VornFramework::LevelSystem& levels, int index);

// Returns the process exit code: ExitDone when every level was won, ExitLevelNotWon when one was
// not, ExitBadArguments for levels the content does not have, ExitContentErrors for bad content.
int ProveLevels(const Options& options);

}  // namespace Overhead

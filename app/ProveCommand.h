#pragma once
// `overhead prove [--levels A-B]`: the player bot plays each level headless, as fast as the
// machine runs, each from a fresh start of that level (progress set to it in a store of its own,
// then the game's own flow: the Game scene, the level loader, the touch that starts it), and a
// table gives level, result, game time, kills, throws and frames. A level not won within
// LevelTimeLimit seconds of game time counts as lost.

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

struct LevelRange {
    int first = 1;
    int last = 1;
};

// "A-B" or "A": whole numbers from 1, A <= B; nullopt otherwise.
std::optional<LevelRange> ParseLevelRange(std::string_view text);

// A store of its own with the progress set to the level of global 0-based index `index`, as the
// level system saves it.
std::unique_ptr<Engine::Preferences> ProgressAt(const VornFramework::LevelSystem& levels, int index);

// Returns the process exit code: ExitDone when every level was won, ExitLevelNotWon when one was
// not, ExitBadArguments for levels the content does not have, ExitContentErrors for bad content.
int ProveLevels(const Options& options);

}  // namespace Overhead

#pragma once
// Parses the command line. Bad arguments print the usage and give exit code 2.

#include <optional>

#include "app/Options.h"

namespace Overhead {

// The process exit codes; `overhead --help` and docs/saved-data.md list them.
inline constexpr int ExitDone = 0;
inline constexpr int ExitBadArguments = 2;
inline constexpr int ExitContentErrors = 3;
// The run played on, but its progress could not be written to the saved data.
inline constexpr int ExitProgressNotSaved = 4;
// A --trace or --screenshot file could not be written in full (a full disk, say), or a screenshot
// was asked of a run that had no window to take it from.
inline constexpr int ExitOutputFailed = 5;
// `overhead prove`: the bot did not win every level it played.
inline constexpr int ExitLevelNotWon = 6;

// The options, or nothing when the program should end with `exitCode` (usage or --help shown).
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace Overhead

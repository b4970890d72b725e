#pragma once
// The `overhead` program: loads and checks the content, opens the saved data, runs the frame loop
// (headless until a window exists) and writes the trace.

#include "app/Options.h"

namespace Overhead {

// Runs the game or the content check; returns the process exit code.
int RunGame(const Options& options);

}  // namespace Overhead

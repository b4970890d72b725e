#pragma once
// The `overhead` program: loads and checks the content, opens the saved data, runs the frame loop
// in a window (or headless, when asked or when there is no display) and writes the trace.

#include "app/Options.h"

namespace Overhead {

// Runs the game or the content check; returns the process exit code.
int RunGame(const Options& options);

}  // namespace Overhead

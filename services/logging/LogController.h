#pragma once
// The start-up hook of the log set-up: writes "Setting up logs" and switches the engine's logger
// off for the rest of the run, so no later message of the game is written anywhere (caught
// errors still reach the trace, which records them on its own).

namespace VornFramework {

class LogController {
public:
    // For Runtime::AddStartupHook: runs once, after the first scene load.
    static void SetupLogging();
};

}  // namespace VornFramework

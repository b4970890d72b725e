/*
 * Writes one last message before it turns the engine's logger off.
 */
#include "services/logging/LogController.h"

#include "platform/log/Log.h"

namespace VornFramework {

void LogController::SetupLogging() {
    Engine::Log::Info("Setting up logs");
    Engine::Log::SetEnabled(false);
}

}  // namespace VornFramework

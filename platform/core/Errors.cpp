#include "platform/core/Errors.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace Engine {

void ReportCaughtError(std::string_view where, const std::exception& error) {
    // Caught errors are always traced, even while logging is switched off.
    if (Runtime::Exists()) {
        Runtime::Current().Trace().Record("error", {{"where", where}, {"message", error.what()}});
    }
    Log::Error(std::string(where) + ": " + error.what());
}

}  // namespace Engine

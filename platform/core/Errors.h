#pragma once
// Error containment: failures are exceptions, and the runtime runs every callback through
// Contain so that one failing callback is recorded (log and trace) and the next one still runs.

#include <exception>
#include <string_view>

namespace Engine {

// Records an error caught at `where` in the log and the trace of the current runtime.
void ReportCaughtError(std::string_view where, const std::exception& error);

template <typename F>
void Contain(std::string_view where, F&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        ReportCaughtError(where, error);
    }
}

}  // namespace Engine

#pragma once
// The engine's logger: a thin facade over a dedicated spdlog logger named "overhead".
//
// Every message goes to stderr as "[overhead] [<level>] <text>" (no timestamps, so headless runs
// print the same bytes every time) and to one optional sink, which the engine uses to feed its
// trace and tests use to capture. While logging is disabled nothing is written anywhere.
//
// Like the rest of the engine the facade is meant for the main thread; the stderr output itself
// is safe from any thread, the sink is not.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

// Receives the final text: the message plus the context suffix, without level or logger name.
using LogSink = std::function<void(LogLevel level, std::string_view message)>;

class Log {
public:
    // A context names what a message is about (an engine object gives its Object::LogContext());
    // a non-empty one gets the suffix " (context: <context>)".
    static void Info(std::string_view message, std::string_view context = {});
    static void Warning(std::string_view message, std::string_view context = {});
    static void Error(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message, std::string_view context = {});

    // Enabled by default. Disabling silences stderr and the sink alike.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Installs the sink (an empty function removes it) and returns the one it replaces, so a
    // scoped user can put it back. A message logged from inside the sink reaches stderr only;
    // it never re-enters the sink.
    static LogSink SetSink(LogSink sink);

    // The text a message is written with, context suffix included.
    static std::string Format(std::string_view message, std::string_view context);
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records every message logged during its lifetime, still forwarding it to the sink that was
// installed before. Restores that sink when destroyed; nest captures in stack order only.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::size_t Count(LogLevel level) const;

private:
    std::vector<LogEntry> entries;
    LogSink previous;
};

}  // namespace Engine

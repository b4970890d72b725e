/*
 * Turns each message and its context into one text, writes it to stderr through spdlog and then
 * hands the same text to the optional sink. The level shorthands all pass through one write
 * function, which checks the on/off switch before any formatting. Logger, switch and sink are
 * function-local statics, built on first use, so code that logs during static initialisation finds
 * them ready. A scoped capture is itself a sink that holds the one it replaced, so nested captures
 * form a chain.
 */
#include "platform/log/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace Engine {
namespace {

// Kept out of spdlog's registry so that nothing else (including spdlog's default logger or a
// library calling spdlog::drop_all) can reconfigure or remove it.
spdlog::logger& StderrLogger() {
    static const std::shared_ptr<spdlog::logger> logger = [] {
        auto created =
            std::make_shared<spdlog::logger>("overhead", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        created->set_pattern("[%n] [%l] %v");
        created->set_level(spdlog::level::trace);
        return created;
    }();
    return *logger;
}

std::atomic<bool>& Enabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

thread_local bool insideSink = false;

spdlog::level::level_enum ToSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enumerators, which is logged as an error.
    return spdlog::level::err;
}

}  // namespace

void Log::Info(std::string_view message, std::string_view context) {
    Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, std::string_view context) {
    Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, std::string_view context) {
    Write(LogLevel::Error, message, context);
}

void Log::Write(LogLevel level, std::string_view message, std::string_view context) {
    if (!IsEnabled()) return;
    const std::string text = Format(message, context);
    // The text goes in as an argument, not as the format string, so braces in a message are
    // printed as they stand.
    StderrLogger().log(ToSpdlog(level), "{}", text);
    LogSink& sink = Sink();
    if (sink && !insideSink) {
        insideSink = true;
        // Clears the flag even if the sink throws; left set, it would keep later messages on this
        // thread from the sink.
        struct Reset {
            ~Reset() { insideSink = false; }
        } reset;
        sink(level, text);
    }
}

std::string Log::Format(std::string_view message, std::string_view context) {
    std::string text(message);
    if (!context.empty()) {
        text += " (context: ";
        text += context;
        text += ")";
    }
    return text;
}

void Log::SetEnabled(bool enabled) { Enabled().store(enabled); }
bool Log::IsEnabled() { return Enabled().load(); }

LogSink Log::SetSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

ScopedLogCapture::ScopedLogCapture() {
    // The lambda holds `this` and reads `previous` at each call, so it sees the value assigned
    // once SetSink has returned. Forwarding calls the older sink directly, past the `insideSink`
    // check.
    previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        entries.push_back({level, std::string(message)});
        if (previous) previous(level, message);
    });
}

// Replaces whichever sink is installed at this moment, hence the need for stack order.
ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous)); }

std::size_t ScopedLogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(),
                                                  [level](const LogEntry& e) { return e.level == level; }));
}

}  // namespace Engine

#pragma once
// Runs the overhead executable in a scratch folder and reads back its trace.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace E2E {

struct Run {
    int exitCode = -1;
    std::string output;                 // standard output and error together
    std::vector<nlohmann::json> trace;  // one object per trace line
    std::string traceText;

    // Trace lines of `kind` whose members all equal those of `match`.
    std::vector<nlohmann::json> Find(const std::string& kind,
                                     const nlohmann::json& match = nlohmann::json::object()) const;
    // Index of the first line of `kind` matching `match` at or after `from`; -1 when none.
    int IndexOf(const std::string& kind, const nlohmann::json& match = nlohmann::json::object(),
                int from = 0) const;
};

// Scripted input lines: a tap at the middle of the screen and its release, a key, a click on a UI
// object by path.
nlohmann::json Tap(int frame);
nlohmann::json Release(int frame);
nlohmann::json Key(int frame, const char* key);
nlohmann::json Click(int frame, const char* path);

// The command prefix that runs overhead in a window on a virtual X display (xvfb-run, with the
// leak checker told about the display driver); empty when xvfb-run is not installed.
std::string XvfbWrapper();

// Quotes text for the shell.
std::string Quote(const std::string& text);

// A run of overhead that a test follows while it plays, reading its output line by line (to
// change files on disk at known moments, say).
class LiveRun {
public:
    LiveRun(FILE* pipe, std::filesystem::path trace) : pipe(pipe), trace(std::move(trace)) {}
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Reads output until a line contains `text`; false when the run ended first.
    bool WaitFor(const std::string& text);
    // Waits for the run to end and reads back all its output and its trace.
    Run Finish();

private:
    FILE* pipe;
    std::filesystem::path trace;
    std::string output;
};

// The JSON document in `file` (a content file, a trace line's file); throws when it does not parse.
nlohmann::json ReadJson(const std::filesystem::path& file);

class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& Dir() const { return dir; }
    std::filesystem::path DataDir() const { return dir / "data"; }
    // Writes scripted input lines and returns the file's path.
    std::filesystem::path WriteInput(const std::string& name,
                                     const std::vector<nlohmann::json>& actions) const;
    // Runs overhead with `arguments` (the trace and data directory are added unless addDefaults is
    // off), behind `wrapper` when given (a shell command prefix such as xvfb-run).
    Run Overhead(std::vector<std::string> arguments, bool addDefaults = true,
                 const std::string& wrapper = "") const;
    // Starts overhead with `arguments` plus the trace and data directory (behind `wrapper` when
    // given), and returns at once.
    std::unique_ptr<LiveRun> Start(std::vector<std::string> arguments, const std::string& wrapper = "") const;

private:
    std::string Command(std::vector<std::string> arguments, bool addDefaults,
                        const std::string& wrapper) const;
    std::filesystem::path TraceFile() const { return dir / "trace.jsonl"; }

    std::filesystem::path dir;
};

}  // namespace E2E

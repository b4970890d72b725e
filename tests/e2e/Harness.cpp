/*
 * Builds a shell command for the game executable, runs it through popen, and turns the output,
 * exit status and trace file into a Run. Sandbox owns a scratch folder holding the trace, the data
 * and the input scripts. Its Overhead blocks until the process ends, while Start hands back a
 * LiveRun that shares the pipe and trace path and is read with WaitFor before Finish. Both routes
 * end in Finished, which drains the pipe, collects the exit code and parses the trace. The trace
 * is read from the scratch folder at that point, so a Sandbox must outlive its LiveRun.
 */
#include "Harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace E2E {

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

namespace fs = std::filesystem;

// Uses finger id 0, the same id Release lifts, so the two lines describe one touch.
nlohmann::json Tap(int frame) {
    return {{"frame", frame}, {"action", "finger_down"}, {"id", 0}, {"x", 540}, {"y", 900}};
}
nlohmann::json Release(int frame) { return {{"frame", frame}, {"action", "finger_up"}, {"id", 0}}; }
nlohmann::json Key(int frame, const char* key) { return {{"frame", frame}, {"action", "key"}, {"key", key}}; }
nlohmann::json Click(int frame, const char* path) {
    return {{"frame", frame}, {"action", "click"}, {"path", path}};
}

// Single quotes stop the shell from expanding anything inside. A quote in the text closes the
// quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string XvfbWrapper() {
    const std::string xvfb = OVERHEAD_XVFB_RUN;
    // CMake marks a failed program search with a value ending in NOTFOUND, so that counts as not
    // installed too.
    if (xvfb.empty() || xvfb.ends_with("NOTFOUND")) return {};
    // The trailing env applies the assignments added below to the game rather than to xvfb-run
    // itself.
    std::string prefix = Quote(xvfb) + " -a -s '-screen 0 1280x1024x24' env";
    prefix += " LSAN_OPTIONS=" + Quote(std::string("suppressions=") + OVERHEAD_LSAN_SUPPRESSIONS);
    if (const std::string preload = OVERHEAD_WINDOW_PRELOAD; !preload.empty())
        prefix += " LD_PRELOAD=" + Quote(preload);
    return prefix;
}

std::vector<nlohmann::json> Run::Find(const std::string& kind, const nlohmann::json& match) const {
    std::vector<nlohmann::json> found;
    for (const auto& line : trace) {
        if (line.value("kind", "") != kind) continue;
        bool all = true;
        // Members of the line that match does not mention are ignored, and an empty match accepts
        // each line of the right kind.
        for (const auto& [key, value] : match.items()) all = all && line.contains(key) && line[key] == value;
        if (all) found.push_back(line);
    }
    return found;
}

// Pass a found index plus one as from to look for a later event; from must not be negative,
// because it indexes the trace directly.
int Run::IndexOf(const std::string& kind, const nlohmann::json& match, int from) const {
    for (int i = from; i < static_cast<int>(trace.size()); ++i) {
        const auto& line = trace[static_cast<size_t>(i)];
        if (line.value("kind", "") != kind) continue;
        bool all = true;
        for (const auto& [key, value] : match.items()) all = all && line.contains(key) && line[key] == value;
        if (all) return i;
    }
    return -1;
}

Sandbox::Sandbox() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once and the counter separates sandboxes
    // within one, so the second sandbox of process 4242 ends in 4242-1.
    dir = fs::temp_directory_path() /
          ("overhead-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids get reused, so a folder left by an interrupted run could still be here.
    fs::remove_all(dir);
    fs::create_directories(dir);
}

Sandbox::~Sandbox() { fs::remove_all(dir); }

fs::path Sandbox::WriteInput(const std::string& name, const std::vector<nlohmann::json>& actions) const {
    const fs::path path = dir / name;
    std::ofstream out(path);
    // dump() without an indent stays on one line, which keeps it to one action per line.
    for (const auto& action : actions) out << action.dump() << '\n';
    return path;
}

std::string Sandbox::Command(std::vector<std::string> arguments, bool addDefaults,
                             const std::string& wrapper) const {
    // Without this, a run that stops before writing its trace would be credited with the previous
    // run's trace.
    fs::remove(TraceFile());
    if (addDefaults) {
        arguments.insert(arguments.end(),
                         {"--trace", TraceFile().string(), "--data-dir", DataDir().string()});
    }
    // The wrapper goes in unquoted because it is several shell words; the binary and each argument
    // are quoted.
    std::string command = (wrapper.empty() ? "" : wrapper + " ") + Quote(OVERHEAD_BINARY);
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    // popen reads standard output alone, so errors are merged into it here.
    return command + " 2>&1";
}

namespace {

// The output argument is what WaitFor has already consumed; the rest of the pipe is appended to
// it. Reading to the end before pclose lets the process finish writing.
Run Finished(FILE* pipe, std::string output, const fs::path& trace) {
    Run run;
    run.output = std::move(output);
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The status is the shell's. A shell that outlives a crashed command reports 128 plus the
    // signal, such as 139 for signal 11; a shell ended by a signal itself gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    std::stringstream text;
    // A trace file that does not exist leaves the text empty, and so the trace too.
    text << in.rdbuf();
    run.traceText = text.str();
    std::istringstream lines(run.traceText);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    }
    return run;
}

}  // namespace

Run Sandbox::Overhead(std::vector<std::string> arguments, bool addDefaults,
                      const std::string& wrapper) const {
    FILE* pipe = ::popen(Command(std::move(arguments), addDefaults, wrapper).c_str(), "r");
    // The default Run has exit code -1, so a test expecting a real code fails.
    if (!pipe) return {};
    return Finished(pipe, "", TraceFile());
}

std::unique_ptr<LiveRun> Sandbox::Start(std::vector<std::string> arguments,
                                        const std::string& wrapper) const {
    // The defaults are always added, since LiveRun reads its trace from TraceFile().
    FILE* pipe = ::popen(Command(std::move(arguments), true, wrapper).c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot start overhead");
    return std::make_unique<LiveRun>(pipe, TraceFile());
}

LiveRun::~LiveRun() {
    // The pipe is still set only when Finish was not called; pclose then also waits for the
    // process.
    if (pipe) ::pclose(pipe);
}

// Lines passed over are kept for Finish. A later call continues after the matching line, so texts
// must be awaited in the order they are printed.
bool LiveRun::WaitFor(const std::string& text) {
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        output += buffer.data();
        if (std::string_view(buffer.data()).find(text) != std::string_view::npos) return true;
    }
    return false;
}

Run LiveRun::Finish() {
    // Taking the pipe out keeps the destructor from closing it a second time.
    FILE* ended = std::exchange(pipe, nullptr);
    return Finished(ended, std::move(output), trace);
}

}  // namespace E2E

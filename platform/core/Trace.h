#pragma once
// The run's trace: one JSON object per line, each with "frame", "time" and "kind" followed by the
// event's own fields, and a last "end" line. Off unless a file is opened; tests may keep the lines
// in memory instead.

#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Trace {
public:
    void OpenFile(const std::string& path);
    void KeepInMemory(bool keep) {
        keepInMemory = keep;
        on = file.is_open() || keepInMemory || observer;
    }
    bool IsOn() const { return on; }

    void SetClock(uint64_t frame, double time) {
        currentFrame = frame;
        currentTime = time;
    }
    void Record(std::string_view kind, const nlohmann::json& fields = nlohmann::json::object());
    // Writes the "end" line and closes the file. False when some line did not reach the file (a
    // full disk, say): the trace is then incomplete.
    bool Close();
    // Hands the lines written so far to the file, so another reader (the browser's page, a
    // `tail -f`) sees them while the game runs.
    void Flush();

    const std::vector<std::string>& Lines() const { return lines; }
    // Hears every recorded line as it is written (the plain-words narrator listens here). Setting
    // one switches the trace on.
    void SetObserver(std::function<void(const nlohmann::ordered_json& line)> value) {
        observer = std::move(value);
        on = file.is_open() || keepInMemory || observer;
    }

private:
    std::ofstream file;
    bool keepInMemory = false;
    std::function<void(const nlohmann::ordered_json&)> observer;
    bool on = false;  // cached: every raise asks
    std::vector<std::string> lines;
    uint64_t currentFrame = 0;
    double currentTime = 0.0;
};

}  // namespace Engine

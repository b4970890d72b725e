/*
 * Builds each event as one JSON line and passes it to the observer, the file and the in-memory
 * list, whichever are set.
 */
#include "platform/core/Trace.h"

#include <cmath>
#include <stdexcept>

namespace Engine {

void Trace::OpenFile(const std::string& path) {
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) throw std::runtime_error("Cannot write the trace file '" + path + "'");
    on = true;
}

void Trace::Record(std::string_view kind, const nlohmann::json& fields) {
    if (!IsOn()) return;
    nlohmann::ordered_json line;
    line["frame"] = currentFrame;
    // Rounded so that the text is the same on every run of the same binary and input.
    line["time"] = std::round(currentTime * 1e6) / 1e6;
    line["kind"] = kind;
    // An event field named like a header key, such as "time", replaces that header's value.
    for (const auto& [key, value] : fields.items()) line[key] = value;
    if (observer) observer(line);
    if (!file.is_open() && !keepInMemory) return;
    std::string text = line.dump();
    if (file.is_open()) file << text << '\n';
    if (keepInMemory) lines.push_back(std::move(text));
}

void Trace::Flush() {
    if (file.is_open()) file.flush();
}

bool Trace::Close() {
    if (!IsOn()) return true;
    // Must come before the sinks are cleared, or the end line would be lost.
    Record("end");
    bool written = true;
    if (file.is_open()) {
        file.close();
        // Closing flushes buffered text, and the fail state also retains earlier write errors.
        written = !file.fail();
    }
    keepInMemory = false;
    observer = nullptr;
    on = false;
    return written;
}

}  // namespace Engine

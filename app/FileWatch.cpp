/*
 * Keeps two stamps for each file, the last one seen and the last one reported, and Poll compares a
 * fresh stamp with both to find settled edits.
 */
#include "app/FileWatch.h"

#include <system_error>

namespace Overhead {

namespace fs = std::filesystem;

FileWatch::Stamp FileWatch::StampOf(const fs::path& file) {
    std::error_code error;
    // Any error returns the default stamp, so a missing file equals itself from poll to poll and a
    // removal settles like an edit.
    Stamp stamp;
    const auto written = fs::last_write_time(file, error);
    if (error) return stamp;
    const auto size = fs::file_size(file, error);
    if (error) return stamp;
    return {true, written, size};
}

void FileWatch::SetFiles(const std::vector<fs::path>& wanted) {
    std::map<fs::path, Watched> next;
    for (const fs::path& file : wanted) {
        if (auto it = files.find(file); it != files.end()) {
            next.insert(*it);
        } else {
            // Equal stamps mean there is nothing to report yet.
            const Stamp now = StampOf(file);
            next.emplace(file, Watched{now, now});
        }
    }
    files = std::move(next);
}

std::vector<fs::path> FileWatch::Files() const {
    std::vector<fs::path> list;
    list.reserve(files.size());
    for (const auto& [file, watched] : files) list.push_back(file);
    return list;
}

std::vector<fs::path> FileWatch::Poll() {
    std::vector<fs::path> edited;
    for (auto& [file, watched] : files) {
        const Stamp now = StampOf(file);
        // If the size goes from 10 to 12, the first poll only stores 12 as seen; the second finds
        // 12 again, differing from the reported 10, and reports the file once.
        if (now != watched.seen) {
            watched.seen = now;  // still moving: wait for the next poll
            continue;
        }
        if (now != watched.reported) {
            watched.reported = now;
            edited.push_back(file);
        }
    }
    return edited;
}

}  // namespace Overhead

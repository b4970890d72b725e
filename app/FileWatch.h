#pragma once
// Notices edits of a set of files by comparing their modification time and size from one poll to
// the next: simple, portable, and cheap at a few polls a second.
//
// An edit counts only once the file has looked the same on two polls in a row, so a file that is
// still being written is not taken half-way. A writer slower than that can still leave a file
// that is cut short: whoever reads an edited file must take a broken one as a problem to report.

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace Overhead {

class FileWatch {
public:
    // Watches these files from now on. A file watched already keeps its state; one added now
    // counts as it is now, so only later edits of it are reported.
    void SetFiles(const std::vector<std::filesystem::path>& files);
    std::vector<std::filesystem::path> Files() const;

    // The files edited (written, replaced, removed or created) since they were last reported or
    // added, once they have settled. Each is reported once per edit.
    std::vector<std::filesystem::path> Poll();

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type written{};
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Watched {
        Stamp seen;      // at the last poll
        Stamp reported;  // when it last counted
    };
    static Stamp StampOf(const std::filesystem::path& file);

    std::map<std::filesystem::path, Watched> files;
};

}  // namespace Overhead

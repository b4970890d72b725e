/*
 * Lists the queued analytics calls and a total on stdout, and adds a line about set-aside calls
 * only when their count is not zero.
 */
#include "app/AnalyticsCommand.h"

#include <iostream>

#include "app/CommandLine.h"
#include "app/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "platform/web/AnalyticsQueue.h"

namespace Overhead {

int ListAnalytics(const Options& options) {
    const std::filesystem::path file = DataDir(options) / Engine::SqlitePreferences::FileName;
    // Tested before the queue is constructed, so a missing file ends here, and as a success:
    // nothing saved means nothing waiting.
    if (!std::filesystem::exists(file)) {
        std::cout << "No analytics calls are queued (no saved data in " << file.parent_path().string()
                  << ").\n";
        return ExitDone;
    }
    try {
        const Engine::AnalyticsQueue queue(file);
        // The whole list is read before the first line is printed, so a failed read leaves no
        // partial list on stdout.
        const auto calls = queue.All();
        for (const Engine::QueuedCall& call : calls) std::cout << call.id << ' ' << call.payload << '\n';
        std::cout << calls.size() << (calls.size() == 1 ? " analytics call" : " analytics calls")
                  << " queued\n";
        if (const std::size_t aside = queue.SetAsideCount()) {
            std::cout << aside
                      << (aside == 1 ? " call that could not be sent is"
                                     : " calls that could not be sent are")
                      << " set aside (table analytics_dead_letter)\n";
        }
    } catch (const std::exception& error) {
        // Failures of the queue share exit code 2 with bad arguments, though no usage is printed
        // here.
        std::cerr << "overhead: " << error.what() << '\n';
        return ExitBadArguments;
    }
    return ExitDone;
}

}  // namespace Overhead

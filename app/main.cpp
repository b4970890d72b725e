/*
 * Parses the command line and runs one command, whose result becomes the exit code.
 */
#include "app/AnalyticsCommand.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ProveCommand.h"

int main(int argc, char** argv) {
    int exitCode = Overhead::ExitDone;
    const auto options = Overhead::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    // Tested before proveOnly, so it wins if both are set.
    if (options->analyticsOnly) return Overhead::ListAnalytics(*options);
    if (options->proveOnly) return Overhead::ProveLevels(*options);
    return Overhead::RunGame(*options);
}

#include "app/CommandLine.h"

#include <iostream>

#include <CLI/CLI.hpp>

namespace Overhead {

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    CLI::App app{"Overhead: lift things overhead and throw them at enemies."};
    app.add_flag("--headless", options.headless, "Run without a window or audio device");
    app.add_option("--frames", options.frames, "Run this many frames, then quit")->check(CLI::PositiveNumber);
    app.add_option("--input", options.inputFile, "Scripted input: JSON lines with a frame and one action")
        ->check(CLI::ExistingFile);
    app.add_option("--trace", options.traceFile, "Write what happens as JSON lines to this file");
    app.add_option("--data-dir", options.dataDir, "Where saved progress lives");
    app.add_option("--content", options.contentDir, "The content folder")->check(CLI::ExistingDirectory);
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame");
    app.add_option("--window", options.window, "Window size, WxH")->check([](const std::string& text) {
        unsigned w = 0, h = 0;
        char x = 0;
        return std::sscanf(text.c_str(), "%u%c%u", &w, &x, &h) == 3 && x == 'x' && w > 0 && h > 0
                   ? std::string()
                   : std::string("expected WxH, for example 540x960");
    });
    app.add_flag("--debug-keys", options.debugKeys, "F1 wins and F2 loses the level being played");
    app.add_flag("--narrate", options.narrate, "Print what happens in plain words");
    app.add_option("--scene", options.scene, "Start in this scene of the build instead of the first (e.g. Runner)");
    CLI::App* validate = app.add_subcommand("validate", "Check all content and exit (3 when there are problems)");
    validate->add_option("--content", options.contentDir, "The content folder")->check(CLI::ExistingDirectory);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        exitCode = app.exit(help);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        std::cerr << error.what() << "\n\n" << app.help();
        exitCode = ExitBadArguments;
        return std::nullopt;
    }
    options.validateOnly = validate->parsed();
    exitCode = ExitDone;
    return options;
}

}  // namespace Overhead

/*
 * Turns the command line into an Options object with CLI11. Options are bound to fields of that
 * object before parsing, so app.parse both checks the text and fills the fields. A check sees the
 * raw text and answers with an empty string to accept it, or with the message to show. The rule on
 * --headless with --screenshot is tested after the parse and the subcommand flags are copied last,
 * so the caller gets either complete options or nothing plus an exit code.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <limits>
#include <string_view>

#include "app/ProveCommand.h"
#include "platform/web/HttpAddress.h"
#include "platform/window/SdlWindow.h"

namespace Overhead {

namespace {

// The largest side CheckWindow accepts; its message prints the same constant.
constexpr int MaxWindowSide = 16384;

// Only plain decimal digits: the number parsers behind CLI11 would also take "-1" (and wrap it),
// "+5" or "5junk".
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
    T value{};
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // A value too large for T comes back as an error instead of wrapping: 2147483648 read as a
    // 32-bit int gives nothing. Leading zeros are accepted, so 007 is 7.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string CheckFrames(const std::string& text) {
    const auto frames = WholeNumber<int>(text);
    // Zero passes WholeNumber, so the lower limit needs its own test.
    if (frames && *frames >= 1) return {};
    return "expected a whole number of frames from 1 to " + std::to_string(std::numeric_limits<int>::max()) +
           ", not '" + text + "'";
}

std::string CheckSeed(const std::string& text) {
    // Tests whether a number came back, not its value: 0 arrives as a filled optional and is
    // accepted.
    if (WholeNumber<uint64_t>(text)) return {};
    return "expected a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
           ", not '" + text + "'";
}

std::string CheckWindow(const std::string& text) {
    const auto size = Engine::ParseWindowSize(text);
    // The limit holds for each side alone: 16384x16384 is within it, 16385x960 is not. The size is
    // tested first because it may be empty.
    if (size && size->x <= MaxWindowSide && size->y <= MaxWindowSide) return {};
    return "expected WxH with sides from 1 to " + std::to_string(MaxWindowSide) +
           ", for example 540x960, not '" + text + "'";
}

// The exit codes are typed by hand here, so a change to the constants in CommandLine.h needs the
// same change in this text.
constexpr const char* Footer =
    R"(Controls (in the window): click or touch to start (the mouse is finger 0); drag for the
joystick, or use the arrow keys / WASD; a game controller's left stick steers. Without a display
the game says why and runs headless.

Exit codes:
  0  done
  2  bad arguments (the usage is printed)
  3  content problems, each printed as file:/json/path: message (nothing saved is touched)
  4  the game played on, but its progress could not be saved (the message names the file)
  5  a --trace or --screenshot file could not be written, or a screenshot was asked of a run
     without a window
  6  prove: a level was not won)";

// The stock check without its type hint, which the help would print after the option's own.
CLI::Validator Quiet(CLI::Validator check) { return check.description(""); }

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    CLI::App app{"Overhead: lift things overhead and throw them at enemies."};
    app.footer(Footer);
    app.get_formatter()->column_width(28);
    app.add_flag("--headless", options.headless, "Run without a window or audio device");
    // The field stays empty when the option is absent, which lets PlayHeadless tell "not given"
    // from a number and fall back to DefaultHeadlessFrames.
    app.add_option(
           "--frames", options.frames,
           "Run this many frames, then quit (default: 600 headless; a window runs until it is closed)")
        ->type_name("N")
        ->check(CLI::Validator(CheckFrames, ""));
    app.add_option("--input", options.inputFile,
                   "Scripted input: JSON lines, each with a frame and one action")
        ->type_name("FILE")
        ->check(Quiet(CLI::ExistingFile));
    CLI::Option* autoplay = app.add_flag("--autoplay", options.autoplay,
                                         "The player bot plays: joystick and taps, as a player would");
    // CLI11 looks the name up among the options added so far and throws when it is not there, so
    // --input must be declared before this line. The exclusion works both ways, whichever option
    // is typed first.
    autoplay->excludes("--input");
    // Has no existence check, as the file may be new; GameSession::Start refuses a path that names
    // one of the run's inputs and reports a file it cannot open.
    app.add_option("--trace", options.traceFile, "Write what happens as JSON lines to this file")
        ->type_name("FILE");
    app.add_option(
           "--data-dir", options.dataDir,
           "Where saved progress lives (default: $XDG_DATA_HOME/overhead, else ~/.local/share/overhead)")
        ->type_name("DIR");
    app.add_option("--content", options.contentDir,
                   "The content folder (default: the one beside the sources)")
        ->type_name("DIR")
        ->check(Quiet(CLI::ExistingDirectory));
    app.add_option("--seed", options.seed, "Seed of the random generator (default: 0)")
        ->type_name("N")
        ->check(CLI::Validator(CheckSeed, ""));
    app.add_option("--screenshot", options.screenshotFile, "Write a PNG of the last frame of a windowed run")
        ->type_name("FILE");
    app.add_option("--window", options.window, "Window size (default: 540x960)")
        ->type_name("WxH")
        ->check(CLI::Validator(CheckWindow, ""));
    app.add_flag("--debug-keys", options.debugKeys, "F1 wins and F2 loses the level being played");
    app.add_flag("--narrate", options.narrate, "Print what happens in plain words");
    // The address check returns a problem or nothing; nothing becomes the empty string that CLI11
    // takes as accepted.
    app.add_option("--analytics-url", options.analyticsUrl, "Deliver analytics calls to this http(s) address")
        ->check(
            [](const std::string& url) { return Engine::HttpAddressProblem(url).value_or(std::string()); });
    CLI::App* analytics = app.add_subcommand("analytics", "List the analytics calls waiting for delivery");
    // CLI11 gives options typed after a subcommand's name to that subcommand, so it needs its own
    // --data-dir. Both declarations write the same field, and so do the repeated --content options
    // below.
    analytics->add_option("--data-dir", options.dataDir, "Where saved progress lives");
    // Any text passes here, since the scene names are known only once the content is loaded;
    // GameSession::Start rejects an unknown one with ExitBadArguments.
    app.add_option("--scene", options.scene,
                   "Start in this scene of the build instead of the first (e.g. Runner)");
    app.add_flag("--watch", options.watch,
                 "Reload the level being played when its file or a template it uses is edited; show the "
                 "problems instead when the edit has any");
    CLI::App* validate =
        app.add_subcommand("validate", "Check all content and exit (3 when there are problems)");
    validate
        ->add_option("--content", options.contentDir,
                     "The content folder (default: the one beside the sources)")
        ->type_name("DIR")
        ->check(Quiet(CLI::ExistingDirectory));
    CLI::App* platforms =
        app.add_subcommand("platforms", "Rewrite every platform's enemy list from the level hierarchy");
    platforms
        ->add_option("--content", options.contentDir,
                     "The content folder (default: the one beside the sources)")
        ->type_name("DIR")
        ->check(Quiet(CLI::ExistingDirectory));
    CLI::App* prove = app.add_subcommand(
        "prove",
        "The bot plays each level headless from a fresh start and prints a table (6 unless all are won)");
    prove
        ->add_option("--levels", options.proveLevels,
                     "Only levels A to B (1-based; A alone: one level; run: the bonus runner alone)")
        ->type_name("A-B")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // The || binds tighter than the ?:, so either the runner label or a readable range
                // is enough. The parsed range serves only as a yes or no here.
                return text == RunnerLabel || ParseLevelRange(text)
                           ? std::string()
                           : "expected A-B or A, whole numbers from 1 with A <= B, or run, not '" + text +
                                 "'";
            },
            ""));
    prove
        ->add_option("--content", options.contentDir,
                     "The content folder (default: the one beside the sources)")
        ->type_name("DIR")
        ->check(Quiet(CLI::ExistingDirectory));
    // Kept in a variable because --seeds below names it as the option it cannot be combined with.
    CLI::Option* proveSeed =
        prove->add_option("--seed", options.seed, "Seed of the random generator (default: 0)")
            ->type_name("N")
            ->check(CLI::Validator(CheckSeed, ""));
    prove
        ->add_option("--seeds", options.proveSeeds,
                     "Play every level at each seed from A to B and sum the runs up per level")
        ->type_name("A-B")
        ->excludes(proveSeed)
        ->check(CLI::Validator(
            [](const std::string& text) {
                // As in CheckSeed, only the presence of a result counts, so a range that starts at
                // 0 is not mistaken for a failure.
                return ParseSeedRange(text)
                           ? std::string()
                           : "expected A-B or A, whole numbers from 0 with A <= B, not '" + text + "'";
            },
            ""));
    try {
        app.parse(argc, argv);
        // Must follow app.parse, which fills both fields. ValidationError is a ParseError, so
        // throwing it inside this try gives the same message, usage and exit code as any other bad
        // argument.
        if (options.headless && !options.screenshotFile.empty()) {
            throw CLI::ValidationError("--screenshot",
                                       "needs a window; a --headless run draws nothing to take");
        }
    } catch (const CLI::CallForHelp& help) {
        // CLI11 reports --help by an exception that also derives from ParseError, so this handler
        // has to come before the general one; otherwise asking for help would end with exit code
        // 2. The exit call prints the help and returns 0.
        exitCode = app.exit(help);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        std::cerr << error.what() << "\n\n" << app.help();
        // Replaces CLI11's own number for the error, so that bad arguments give the one code
        // listed in the footer.
        exitCode = ExitBadArguments;
        return std::nullopt;
    }
    // True only for a subcommand named on the command line. None is required, so a plain run
    // leaves all four false.
    options.validateOnly = validate->parsed();
    options.analyticsOnly = analytics->parsed();
    options.platformsOnly = platforms->parsed();
    options.proveOnly = prove->parsed();
    exitCode = ExitDone;
    return options;
}

}  // namespace Overhead

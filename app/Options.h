#pragma once
// What the command line asks for.

#include <cstdint>
#include <optional>
#include <string>

namespace Overhead {

struct Options {
    bool validateOnly = false;
    bool analyticsOnly = false;  // `overhead analytics`: list the queued calls
    bool platformsOnly = false;  // `overhead platforms`: rewrite the platforms' enemy lists
    bool proveOnly = false;      // `overhead prove`: the bot plays each level
    std::string proveLevels;     // "A-B" or "A", 1-based level numbers; empty: every level
    std::string proveSeeds;      // "A-B" or "A": prove at each of these seeds instead of --seed
    bool headless = false;
    std::optional<int> frames;  // headless runs without it play DefaultHeadlessFrames
    std::string inputFile;
    bool autoplay = false;  // the player bot plays through the input service
    std::string traceFile;
    std::string dataDir;     // empty: $XDG_DATA_HOME/overhead or ~/.local/share/overhead
    std::string contentDir;  // empty: the content folder next to the sources
    uint64_t seed = 0;
    std::string screenshotFile;
    std::string window;        // "WxH"
    bool debugKeys = false;    // F1 wins, F2 loses the level (until gameplay decides)
    bool narrate = false;      // print what happens in plain words
    std::string analyticsUrl;  // empty: the project's analyticsEndpoint, if any
    std::string scene;         // the scene to start in; empty: the first of the build
    bool watch = false;        // reload the level in play when its files are edited (LevelWatch)
};

inline constexpr int DefaultHeadlessFrames = 600;

}  // namespace Overhead

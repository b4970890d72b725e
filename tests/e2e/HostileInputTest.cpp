// What a hostile or careless user can hand the game — content, input scripts, arguments, output
// files — ends in a clean exit code and a message that points at the cause, never a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Harness.h"
#include "tests/support/SourceTree.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Reads the bytes unchanged, so two readings can be compared exactly. A file that cannot be opened
// reads as empty text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the text in loops, so the depth costs no stack here: Nested("[", "]", 3) gives [[[]]].
std::string Nested(const std::string& open, const std::string& close, size_t depth,
                   const std::string& inside = "") {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    text += inside;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// One content file of a copy of the shipped content, edited as JSON; `raw` then replaces the
// string "@raw@" in the written text, for what no JSON library would write.
struct ContentCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Relative to the content folder.
    const char* file;
    // Runs on the parsed copy of the file, before the raw text goes in.
    std::function<void(json&)> edit;
    std::string raw;
    // Each piece must occur somewhere in the output. Long paths are cut into pieces so that a case
    // need not spell out the whole of them.
    std::vector<std::string> expected;  // pieces of the printed problems
};

// Relies on the shipped scenes/Game.json keeping its pools in the first component of the third
// object. The expected paths below repeat these indices, so reordering that scene means changing
// both.
json& PoolTemplate(json& game) {
    return game["objects"][2]["components"][0]["fields"]["pools"][0]["Template"];
}

// Each level opens an object and an array, so 30000 levels nest about 60000 deep, far past the
// limit of 100. It has to stand above contentCases, which copies it while being initialized.
const std::string DeepChildren =
    "{\"name\": \"Deep\", \"children\": [" + Nested("{\"name\": \"a\", \"children\": [", "]}", 30000) + "]}";

// The two number cases sit on either side of what a double holds. 1e309 is above its maximum of
// about 1.8e308, so the message repeats the source text; 1e39 fits a double but not a float, whose
// maximum is about 3.4e38, and is printed back as 1e+39.
const ContentCase contentCases[] = {
    {"NumberBeyondADouble",
     "assets/zones/Zoning.json",
     [](json& a) { a["fields"]["levelIndexToChangeZone"] = "@raw@"; },
     "1e309",
     {"assets/zones/Zoning.json:/fields/levelIndexToChangeZone: the number 1e309 is out of range"}},
    {"NumberBeyondAFloat",
     "templates/characters/Enemy.json",
     [](json& t) { t["object"]["position"] = {0, "@raw@", 0}; },
     "1e39",
     {"templates/characters/Enemy.json:/object/position: the number 1e+39 is out of range"}},
    {"ThirtyThousandNestedChildren",
     "scenes/Level1.json",
     [](json& s) { s["objects"].insert(s["objects"].begin() + 1, "@raw@"); },
     DeepChildren,
     {"scenes/Level1.json:/objects/1/children/0/children/0/",
      "children/0: nests deeper than 100 arrays and objects"}},
    {"DeepArrayAsAReference",
     "scenes/Game.json",
     [](json& s) { PoolTemplate(s) = "@raw@"; },
     Nested("[", "]", 100000),
     {"scenes/Game.json:/objects/2/components/0/fields/pools/0/Template/0/0/0/",
      "nests deeper than 100 arrays and objects"}},
    {"SceneNameTooLongForTheFileSystem",
     "project.json",
     [](json& p) { p["buildScenes"].push_back(std::string(300, 'L')); },
     "",
     {"project.json:/buildScenes/", ": the scene 'LLLL", "File name too long"}},
    {"TemplateNameTooLongForTheFileSystem",
     "scenes/Level1.json",
     [](json& s) {
         // Inserting at index 1 is what makes the expected path /objects/1. The 300 letters exceed
         // the 255 bytes that common file systems allow for one name, so the lookup itself fails
         // instead of merely finding no file.
         s["objects"].insert(s["objects"].begin() + 1,
                             json::object({{"template", "templates/" + std::string(300, 'T')}}));
     },
     "",
     {"scenes/Level1.json:/objects/1/template: no template 'templates/TTTT", "File name too long"}},
    {"TemplateOutsideTheTemplatesFolder",
     "scenes/Level1.json",
     [](json& s) {
         // This path leads back to project.json, which exists, so the case expects a refusal for
         // the form of the path and not for a missing file.
         s["objects"].insert(s["objects"].begin() + 1, json::object({{"template", "templates/../project"}}));
     },
     "",
     {"scenes/Level1.json:/objects/1/template: 'templates/../project' is not a template path"}},
    {"PooledTemplateOutsideTheContent",
     "scenes/Game.json",
     [](json& s) { PoolTemplate(s) = "templates/../../outside"; },
     "",
     {"scenes/Game.json:/objects/2/components/0/fields/pools/0/Template: 'templates/../../outside' is not a "
      "template path"}},
    {"LayerKeysThatAreNotPlainNumbers",
     "project.json",
     [](json& p) {
         // A lenient number parser would take these keys as 8, 9 and 1. All three must be reported
         // by the same run, so the first problem may not end the check.
         p["layers"]["8x"] = "Renamed";
         p["layers"][" 9"] = "Spaced";
         p["layers"]["1e3"] = "Exponent";
     },
     "",
     {"project.json:/layers/8x: a layer is a whole number from 0 to 31", "project.json:/layers/ 9: a layer",
      "project.json:/layers/1e3: a layer"}},
    {"BuildSceneMissing",
     "project.json",
     [](json& p) { p["buildScenes"].push_back("Nowhere"); },
     "",
     {"project.json:/buildScenes/",
      ": the scene 'Nowhere' needs the file scenes/Nowhere.json, which does not exist"}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ContentCase& test, std::ostream* out) { *out << test.name; }

class HostileContent : public ::testing::TestWithParam<ContentCase> {};

}  // namespace

// Edits one file in a copy of the shipped content, so the source tree stays as it is, then plays
// the copy and checks the exit code and each expected piece.
TEST_P(HostileContent, EndsTheRunWithExit3AtTheFileAndPath) {
    const ContentCase& test = GetParam();
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    json document = json::parse(ReadText(content / test.file));
    test.edit(document);
    std::string text = document.dump(2);
    // The 7 characters are the marker with its two quotes, so the raw text lands as a bare JSON
    // value: "@raw@" becomes 1e309. Cases that plant no marker are written as edited.
    if (const auto at = text.find("\"@raw@\""); at != std::string::npos) text.replace(at, 7, test.raw);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game reads it.
    std::ofstream(content / test.file, std::ios::trunc) << text;

    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "5", "--content", content.string()});
    // The output is cut because deep nesting makes the reported paths very long.
    EXPECT_EQ(run.exitCode, 3) << run.output.substr(0, 2000);
    for (const std::string& piece : test.expected)
        EXPECT_NE(run.output.find(piece), std::string::npos) << run.output.substr(0, 2000);
    // The sandbox does not create the data folder itself, so its absence shows that the run
    // stopped before setting up any saves there.
    EXPECT_FALSE(fs::exists(sandbox.DataDir())) << "nothing saved is touched";
}

INSTANTIATE_TEST_SUITE_P(Content, HostileContent, ::testing::ValuesIn(contentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Breaks one template and checks that the whole output mentions the parse error a single time, at
// the template's own path.
TEST(HostileContentFiles, AMalformedTemplateIsReportedOnceUnderItsOwnName) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    // The text is 11 characters long and ends where a value should follow, hence the error at
    // column 12.
    std::ofstream(content / "templates/effects/Hit.json", std::ios::trunc) << "{\"object\": ";
    // The validate command gets just the content folder; the trace and data options are left off.
    const E2E::Run run = sandbox.Overhead({"validate", "--content", content.string()}, false);
    EXPECT_EQ(run.exitCode, 3);
    const std::string own =
        "templates/effects/Hit.json:/: is not valid JSON: parse error at line 1, column 12";
    const auto first = run.output.find(own);
    ASSERT_NE(first, std::string::npos) << run.output;
    // Searching from one past the first hit finds a second report if there is one.
    EXPECT_EQ(run.output.find(own, first + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("template templates/"), std::string::npos) << run.output;
}

namespace {

struct InputCase {
    const char* name;
    // Written as they stand, one per line, without a newline of their own.
    std::vector<std::string> lines;
    std::string expected;  // what follows "overhead: <file>:"
};

// The nested case puts a good line first, so its expected 2 proves that lines are counted from 1.
// 1e39 parses as a double and fails as a float, so that message names the member instead. The
// finger id is above 2147483647, the largest 32-bit int. The broken line has 23 characters, so its
// error is at column 24.
const InputCase inputCases[] = {
    {"DeeplyNestedLine",
     {R"({"frame": 1, "action": "key", "key": "A"})",
      R"({"frame": 2, "action": "key", "key": "A", "note": )" + Nested("[", "]", 100000) + "}"},
     "2: nests deeper than 8 arrays and objects"},
    {"NumberBeyondADouble",
     {R"({"frame": 1, "action": "joystick", "h": 1e309, "v": 0})"},
     "1: the number 1e309 is out of range"},
    {"NumberBeyondAFloat",
     {R"({"frame": 1, "action": "joystick", "h": 1e39, "v": 0})"},
     "1: the number \"h\" is out of range"},
    {"FingerIdBeyondAnInt",
     {R"({"frame": 1, "action": "finger_up", "id": 99999999999})"},
     "1: \"id\" must be a whole number"},
    {"NotJson", {R"({"frame": 1, "action": )"}, "1: not JSON: parse error at line 1, column 24"},
};

void PrintTo(const InputCase& test, std::ostream* out) { *out << test.name; }

class HostileInput : public ::testing::TestWithParam<InputCase> {};

}  // namespace

// Checks that the message is the very first output, with the script's path and line number in
// front, so nothing may be printed before it.
TEST_P(HostileInput, EndsTheRunWithExit2AtTheFileAndLine) {
    const InputCase& test = GetParam();
    E2E::Sandbox sandbox;
    // Written by hand because WriteInput takes parsed JSON, which could not carry a malformed line
    // or 1e309.
    const fs::path input = sandbox.Dir() / "input.jsonl";
    {
        // The inner block closes the file before the game opens it.
        std::ofstream out(input);
        for (const std::string& line : test.lines) out << line << '\n';
    }
    const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "5", "--input", input.string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(run.output.starts_with("overhead: " + input.string() + ":" + test.expected)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Input, HostileInput, ::testing::ValuesIn(inputCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ArgumentCase {
    const char* name;
    std::vector<std::string> arguments;
    // The output must begin with this text.
    std::string expected;
};

// The values are ones a loose parser would accept: 5x5junk read up to the first letter is 5x5, and
// -1 converted to an unsigned 64-bit number wraps to 18446744073709551615. Zero frames is one
// below the range. The last case pairs two options that are each valid alone but contradict each
// other.
const ArgumentCase argumentCases[] = {
    {"NegativeWindow",
     {"--window", "-5x-5"},
     "--window: expected WxH with sides from 1 to 16384, for example 540x960, not '-5x-5'"},
    {"WindowWithTrailingText",
     {"--window", "5x5junk"},
     "--window: expected WxH with sides from 1 to 16384, for example 540x960, not '5x5junk'"},
    {"NegativeSeed",
     {"--seed", "-1"},
     "--seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
    {"NoFrames",
     {"--frames", "0"},
     "--frames: expected a whole number of frames from 1 to 2147483647, not '0'"},
    {"ScreenshotOfAHeadlessRun", {"--headless", "--screenshot", "shot.png"}, "--screenshot: needs a window"},
};

void PrintTo(const ArgumentCase& test, std::ostream* out) { *out << test.name; }

class BadArguments : public ::testing::TestWithParam<ArgumentCase> {};

}  // namespace

// The reason has to come first and the usage text after it, so that the cause is not buried under
// the help.
TEST_P(BadArguments, EndTheRunWithExit2AndSayWhy) {
    const ArgumentCase& test = GetParam();
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead(test.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_TRUE(run.output.starts_with(test.expected)) << run.output;
    EXPECT_NE(run.output.find("Usage:"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadArguments, ::testing::ValuesIn(argumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A first run creates the save, then three more try to write their trace over it or its log, and
// the bytes are compared at the end.
TEST(Output, ATraceAimedAtTheSavedProgressIsRefusedAndTheSaveKept) {
    E2E::Sandbox sandbox;
    ASSERT_EQ(sandbox.Overhead({"--headless", "--frames", "5"}).exitCode, 0);
    const fs::path save = sandbox.DataDir() / "prefs.sqlite3";
    const std::string before = ReadText(save);
    // ReadText gives empty text for a missing file, so without this check the final comparison
    // could pass with no save at all.
    ASSERT_FALSE(before.empty());
    // Straight at it, through another spelling of the folder, and at the log beside it.
    for (const fs::path& aim : {save, sandbox.DataDir() / ".." / "data" / "prefs.sqlite3",
                                sandbox.DataDir() / "prefs.sqlite3-wal"}) {
        // The defaults are off because the test gives its own trace path. The data folder must be
        // the one from the first run, or the target would not be this run's save.
        const E2E::Run run = sandbox.Overhead({"--headless", "--frames", "5", "--trace", aim.string(),
                                               "--data-dir", sandbox.DataDir().string()},
                                              false);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("is the saved progress"), std::string::npos) << run.output;
    }
    EXPECT_EQ(ReadText(save), before);
}

// The run's other inputs are refused as outputs the same way: its input script, and any file in
// the content folder it plays from (a level, and a new file there).
TEST(Output, ATraceAimedAtTheInputScriptOrTheContentIsRefusedAndTheyAreKept) {
    E2E::Sandbox sandbox;
    const fs::path content = sandbox.Dir() / "content";
    fs::copy(GameTest::ContentRoot(), content, fs::copy_options::recursive);
    // The script lands directly in the sandbox folder, where the spelling with a dot below reaches
    // it again.
    const fs::path input = sandbox.WriteInput("tap.jsonl", {E2E::Tap(3)});
    const fs::path level = content / "scenes/Level1.json";
    const std::string inputBefore = ReadText(input), levelBefore = ReadText(level);
    struct Case {
        fs::path aim;
        const char* expected;
    };
    // Two targets exist under a plain path, one is the script spelled differently, and the last
    // does not exist yet, so it can be recognized by its folder alone.
    for (const Case& c :
         {Case{input, "is the --input script of this run"},
          Case{sandbox.Dir() / "." / "tap.jsonl", "is the --input script of this run"},
          Case{level, "is inside the content folder"},
          Case{content / "scenes" / ".." / "new-trace.jsonl", "is inside the content folder"}}) {
        // The four targets share the same checks, so a failure needs the path to tell them apart.
        SCOPED_TRACE(c.aim.string());
        const E2E::Run run = sandbox.Overhead(
            {"--headless", "--frames", "5", "--input", input.string(), "--content", content.string(),
             "--trace", c.aim.string(), "--data-dir", sandbox.DataDir().string()},
            false);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
    EXPECT_EQ(ReadText(input), inputBefore);
    EXPECT_EQ(ReadText(level), levelBefore);
    // Opening the trace would have created this file, so its absence shows that the refusal came
    // first.
    EXPECT_FALSE(fs::exists(content / "new-trace.jsonl"));
}

TEST(Output, OutputThatCannotBeWrittenEndsWithExit4) {
    struct Case {
        // Printed with a failure to tell which case it was.
        const char* why;
        std::vector<std::string> arguments;
        std::string wrapper;
        std::string expected;
    };
    // /dev/full can be opened but fails each write with no space left, so that error can only
    // appear once the trace is being written. The second case strips the display variables from
    // the environment, which leaves the run without a window to capture.
    const Case cases[] = {
        {"a trace on a full device",
         {"--headless", "--trace", "/dev/full"},
         "",
         "the trace file /dev/full could not be written in full"},
        {"a screenshot of a run without a display",
         {"--screenshot", "shot.png"},
         "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
         "no screenshot written to shot.png: the run had no window"},
    };
    for (const Case& test : cases) {
        // A fresh sandbox for each case keeps one run's files out of the next.
        E2E::Sandbox sandbox;
        // The data folder is passed by hand because the defaults would also add a trace path,
        // which the cases choose for themselves.
        std::vector<std::string> arguments{"--frames", "5", "--data-dir", sandbox.DataDir().string()};
        arguments.insert(arguments.end(), test.arguments.begin(), test.arguments.end());
        const E2E::Run run = sandbox.Overhead(arguments, false, test.wrapper);
        EXPECT_EQ(run.exitCode, 5) << test.why << ": " << run.output;
        EXPECT_NE(run.output.find(test.expected), std::string::npos) << test.why << ": " << run.output;
    }
}

// Asking for help counts as success, so it exits with 0, unlike the usage text printed after a bad
// argument.
TEST(Help, ShowsDefaultsControlsAndExitCodes) {
    E2E::Sandbox sandbox;
    const E2E::Run run = sandbox.Overhead({"--help"}, false);
    EXPECT_EQ(run.exitCode, 0);
    // The pieces may come in any order; each is printed on failure to show which one is gone.
    for (const char* piece :
         {"--frames N", "--input FILE ", "default: 600 headless", "default: 540x960", "default: 0",
          "arrow keys / WASD", "Exit codes:", "3  content problems", "5  a --trace or --screenshot"}) {
        EXPECT_NE(run.output.find(piece), std::string::npos) << piece << "\n" << run.output;
    }
    // A placeholder with its type joined in front, such as TEXT:FILE, would be found here; the
    // help has to show plain FILE.
    EXPECT_EQ(run.output.find(":FILE"), std::string::npos) << run.output;
}

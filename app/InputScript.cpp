/*
 * Turns a file of JSON lines into actions kept by frame number, and hands a frame's actions to the
 * input when that frame comes. Reading runs each entry through the same Apply that feeding uses,
 * on an input that is thrown away, so a bad entry is refused before the run starts. The helpers
 * that read single fields report only the field; Read adds the path and the line. Feed changes
 * nothing in the script, so a loaded script can be fed again.
 */
#include "app/InputScript.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <glm/glm.hpp>
#include <limits>

#include "platform/content/JsonText.h"
#include "platform/input/Input.h"
#include "platform/ui/WidgetInput.h"

namespace Overhead {

namespace {

// Read as a double first, so the range can be checked before narrowing: 1e39 is a valid double but
// beyond the largest float (about 3.4e38) and is refused. The negated comparison refuses NaN as
// well, since comparing with NaN is false.
float Number(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key) || !entry[key].is_number())
        throw InputScriptError(std::string("needs a number \"") + key + "\"");
    const double number = entry[key].get<double>();
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) {
        throw InputScriptError(std::string("the number \"") + key + "\" is out of range");
    }
    return static_cast<float>(number);
}

std::string Text(const nlohmann::json& entry, const char* key) {
    if (!entry.contains(key) || !entry[key].is_string())
        throw InputScriptError(std::string("needs a text \"") + key + "\"");
    return entry[key].get<std::string>();
}

// An entry without an "id" means finger 0.
int FingerId(const nlohmann::json& entry) {
    if (!entry.contains("id")) return 0;
    const nlohmann::json& id = entry["id"];
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, so each
    // kind has its own range check. Read as int64_t, 18446744073709551615 would turn into -1 and
    // pass. A number written 1.0 is a float to the parser and is refused too.
    if (!id.is_number_integer() ||
        (id.is_number_unsigned() && id.get<uint64_t>() > std::numeric_limits<int>::max()) ||
        (!id.is_number_unsigned() && (id.get<int64_t>() < std::numeric_limits<int>::min() ||
                                      id.get<int64_t>() > std::numeric_limits<int>::max()))) {
        throw InputScriptError("\"id\" must be a whole number");
    }
    return id.get<int>();
}

using ClickSink = std::function<void(std::string path)>;

// Checks one entry by queueing it on a scratch input, so checking and feeding cannot disagree.
// Clicks go to the widgets, through `click`.
void Apply(const nlohmann::json& entry, Engine::Input& input, const ClickSink& click) {
    const std::string action = Text(entry, "action");
    if (action == "finger_down") {
        input.InjectFingerDown(FingerId(entry), {Number(entry, "x"), Number(entry, "y")});
    } else if (action == "finger_move") {
        input.InjectFingerMove(FingerId(entry), {Number(entry, "x"), Number(entry, "y")});
    } else if (action == "finger_up") {
        input.InjectFingerUp(FingerId(entry));
    } else if (action == "joystick") {
        input.InjectJoystick(Number(entry, "h"), Number(entry, "v"));
    } else if (action == "key" || action == "key_down") {
        // Both actions only press. The release that "key" promises is a separate entry, added by
        // Read.
        input.InjectKeyDown(Text(entry, "key"));
    } else if (action == "key_up") {
        input.InjectKeyUp(Text(entry, "key"));
    } else if (action == "click") {
        click(Text(entry, "path"));
    } else {
        throw InputScriptError("unknown action '" + action + "'");
    }
}

}  // namespace

InputScript InputScript::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw InputScriptError(path + ": cannot be read");
    return Read(in, path);
}

InputScript InputScript::Read(std::istream& in, const std::string& path) {
    InputScript script;
    Engine::Input scratch;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines are skipped but still counted, so the line in a message matches the file.
        // The "\r" covers empty lines that end in CRLF.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            const nlohmann::json entry = Engine::ParseJsonText(line, MaxNesting);
            // Only whole numbers from 0 up are stored as unsigned, so -1, 1.5 and "3" fail here,
            // and 0 fails the last test because frames count from 1.
            if (!entry.is_object() || !entry.contains("frame") || !entry["frame"].is_number_unsigned() ||
                entry["frame"].get<uint64_t>() == 0) {
                throw InputScriptError("needs a \"frame\" of 1 or more");
            }
            // Clicks go nowhere while checking, but their "path" must still be a text.
            Apply(entry, scratch, [](const std::string&) {});
            const uint64_t frame = entry["frame"].get<uint64_t>();
            // Lines need not be in frame order; entries of the same frame keep their order in the
            // file.
            script.actions[frame].push_back(entry);
            // A "key" is a press: released on the next frame.
            if (entry["action"] == "key") {
                // A "key" on frame 50 adds a "key_up" to frame 51. If the next line presses the
                // same key on frame 51, the release is already queued ahead of it, so the key goes
                // up and then down again.
                script.actions[frame + 1].push_back(
                    {{"frame", frame + 1}, {"action", "key_up"}, {"key", entry["key"]}});
            }
        } catch (const Engine::JsonTextError& error) {
            // An error with a pointer concerns a place inside the document; without one the line
            // is reported as not being JSON.
            throw InputScriptError(path + ":" + std::to_string(number) + ": " +
                                   (error.Pointer().empty() ? "not JSON: " : "") + error.what());
        } catch (const InputScriptError& error) {
            throw InputScriptError(path + ":" + std::to_string(number) + ": " + error.what());
        } catch (const nlohmann::json::exception& error) {
            throw InputScriptError(path + ":" + std::to_string(number) +
                                   ": a value of the wrong kind: " + error.what());
        }
    }
    return script;
}

void InputScript::Feed(uint64_t frame, Engine::Input& input) const {
    const auto it = actions.find(frame);
    if (it == actions.end()) return;
    // Clicks bypass `input`: they go to whichever WidgetInput is current when the entry is
    // applied.
    const ClickSink click = [](std::string path) {
        Engine::WidgetInput::Current().InjectClick(std::move(path));
    };
    for (const nlohmann::json& entry : it->second) Apply(entry, input, click);
}

}  // namespace Overhead

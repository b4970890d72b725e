#include "app/Narrator.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace Overhead {

namespace {
std::string Text(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void Narrate(const nlohmann::ordered_json& line) {
    const std::string kind = Text(line, "kind");
    char when[32];
    std::snprintf(when, sizeof when, "[%6.2f s] ", line.value("time", 0.0));
    std::string sentence;
    if (kind == "scene_load") {
        sentence = "Scene \"" + Text(line, "scene") + "\" loaded (" + Text(line, "mode") + ").";
    } else if (kind == "scene_unload") {
        sentence = "Scene \"" + Text(line, "scene") + "\" unloaded.";
    } else if (kind == "raise" && line.contains("event")) {
        sentence = "Game event " + Text(line, "event") + ".";
    } else if (kind == "panel") {
        sentence = "The " + Text(line, "panel") + " panel shows.";
    } else if (kind == "label") {
        sentence = "\"" + Text(line, "object") + "\" reads \"" + Text(line, "text") + "\".";
    } else if (kind == "pref") {
        sentence = "Saved " + Text(line, "key") + " = " + Text(line, "value") + ".";
    } else if (kind == "pickup") {
        sentence = "The character picks up \"" + Text(line, "object") + "\" (level " + Text(line, "level") + ").";
    } else if (kind == "throw") {
        sentence = "The character throws \"" + Text(line, "object") + "\" with an impulse of " + Text(line, "impulse") + ".";
    } else if (kind == "levelup") {
        sentence = "Carry level " + Text(line, "carryPower") + "; the next bar needs " + Text(line, "levelXp") + " experience.";
    } else if (kind == "unlock") {
        sentence = "\"" + Text(line, "object") + "\" (level " + Text(line, "level") + ") is unlocked.";
    } else if (kind == "camera") {
        sentence = "The view goes to the camera \"" + Text(line, "live") + "\".";
    } else if (kind == "finger_down") {
        sentence = "A finger touches the screen.";
    } else if (kind == "error") {
        sentence = "Error in " + Text(line, "where") + ": " + Text(line, "message");
    } else if (kind == "end") {
        sentence = "The run ends.";
    }
    if (!sentence.empty()) std::cout << when << sentence << '\n';
}

}  // namespace Overhead

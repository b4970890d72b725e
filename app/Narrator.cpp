/*
 * Takes one trace record at a time, picks a sentence by its "kind", and prints it with the time in
 * front. Nothing is remembered between records, so each sentence rests on its own record alone.
 * Fields are read through Text, which accepts a value of any JSON type and gives an empty text for
 * a missing one, so a record lacking a field usually leaves a gap in its sentence. Renaming a kind
 * or a field where it is recorded must be matched here, or the sentence vanishes or loses a word.
 */
#include "app/Narrator.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace Overhead {

namespace {
// Strings are returned as they are, because dump() would put quotes around them. Anything else
// becomes its JSON text: 3 gives "3", and a list of files gives its brackets and quotes too.
// Numbers are not rounded.
std::string Text(const nlohmann::ordered_json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}
}  // namespace

void Narrate(const nlohmann::ordered_json& line) {
    const std::string kind = Text(line, "kind");
    char when[32];
    // The time is padded to six characters so that sentences line up: 3.14159 gives "[  3.14 s] ".
    // A record without a time shows 0.00; a time that is not a number makes value() throw.
    std::snprintf(when, sizeof when, "[%6.2f s] ", line.value("time", 0.0));
    std::string sentence;
    if (kind == "scene_load") {
        sentence = "Scene \"" + Text(line, "scene") + "\" loaded (" + Text(line, "mode") + ").";
    } else if (kind == "scene_unload") {
        // A "raise" without an "event" matches no branch and prints nothing.
        sentence = "Scene \"" + Text(line, "scene") + "\" unloaded.";
    } else if (kind == "raise" && line.contains("event")) {
        sentence = "Game event " + Text(line, "event") + ".";
    } else if (kind == "panel") {
        sentence = "The " + Text(line, "panel") + " panel shows.";
    } else if (kind == "label") {
        sentence = "\"" + Text(line, "object") + "\" reads \"" + Text(line, "text") + "\".";
    } else if (kind == "pref") {
        sentence = "Saved " + Text(line, "key") + " = " + Text(line, "value") + ".";
    } else if (kind == "analytics") {
        // Any call other than "level_started" is told as the end of a level. Without a "completed"
        // field it counts as lost. A completed level "L3" with a score of 40 reads "Analytics
        // hears that L3 was won with a score of 40."
        const bool started = Text(line, "call") == "level_started";
        // The std::string around " with a score of " is needed: the win or loss text before it is
        // a plain character pointer, and two of those cannot be added.
        sentence = "Analytics hears that " + Text(line, "level") +
                   (started ? " started."
                            : (line.value("completed", false) ? " was won" : " was lost") +
                                  std::string(" with a score of ") + Text(line, "score") + ".");
    } else if (kind == "pickup") {
        sentence =
            "The character picks up \"" + Text(line, "object") + "\" (level " + Text(line, "level") + ").";
    } else if (kind == "throw") {
        sentence = "The character throws \"" + Text(line, "object") + "\" with an impulse of " +
                   Text(line, "impulse") + ".";
    } else if (kind == "levelup") {
        sentence = "Carry level " + Text(line, "carryPower") + "; the next bar needs " +
                   Text(line, "levelXp") + " experience.";
    } else if (kind == "unlock") {
        sentence = "\"" + Text(line, "object") + "\" (level " + Text(line, "level") + ") is unlocked.";
    } else if (kind == "enemy_kill") {
        sentence = "\"" + Text(line, "by") + "\" kills the enemy \"" + Text(line, "enemy") + "\".";
    } else if (kind == "enemies_cleared") {
        sentence = "The last enemy is down; the character runs at " + Text(line, "speed") + ".";
    } else if (kind == "bridge") {
        sentence = "\"" + Text(line, "platform") + "\" is clear; its bridge opens.";
    } else if (kind == "finish_reached") {
        sentence = "The character reaches the finish; \"" + Text(line, "object") + "\" leaps onto its head.";
    } else if (kind == "power_tap") {
        sentence = "A tap charges the power meter to " + Text(line, "meter") + ".";
    } else if (kind == "power_throw") {
        sentence = "The character hurls \"" + Text(line, "object") + "\" with an impulse of " +
                   Text(line, "impulse") + ".";
    } else if (kind == "finish_enemy_hit") {
        sentence = "The finish throw knocks over \"" + Text(line, "enemy") + "\".";
    } else if (kind == "finish_win") {
        sentence = "The thrown object has slowed to " + Text(line, "speed") + "; the level is won.";
    } else if (kind == "runner_gate") {
        sentence = "The runner goes through \"" + Text(line, "gate") + "\": " + Text(line, "count") +
                   " items join the row.";
    } else if (kind == "runner_knock") {
        sentence = "\"" + Text(line, "obstacle") + "\" knocks " + Text(line, "count") + " items off the " +
                   Text(line, "row") + " row.";
    } else if (kind == "runner_finish") {
        sentence =
            "The runner crosses the finish with " + Text(line, "items") + " items; they count into coins.";
    } else if (kind == "camera") {
        sentence = "The view goes to the camera \"" + Text(line, "live") + "\".";
    } else if (kind == "finger_down") {
        sentence = "A finger touches the screen.";
    } else if (kind == "error") {
        sentence = "Error in " + Text(line, "where") + ": " + Text(line, "message");
    } else if (kind == "watch") {
        // LevelWatch records "files" as an array, so the sentence shows it as a JSON list, the
        // level's scene file first.
        sentence = "Watching " + Text(line, "level") +
                   " and the templates it uses for edits: " + Text(line, "files") + ".";
    } else if (kind == "watch_reload") {
        sentence = "An edit of " + Text(line, "files") + " passed the checks; " + Text(line, "level") +
                   " reloads in place.";
    } else if (kind == "watch_reloaded") {
        // "camera" must be present, since operator[] on a const object cannot add a missing key;
        // LevelWatch writes it on each reload. It is null when there is no main camera, and then
        // Text finds no position and the place stays empty. Otherwise the position shows as a list
        // of x, y and z.
        sentence = Text(line, "level") + " is reloaded; the camera stays at " +
                   Text(line["camera"], "position") + ".";
    } else if (kind == "watch_problems") {
        // Each problem appears as a JSON object with its file, path and message, all on this one
        // line; LevelWatch prints them one per line on stderr.
        sentence = "An edit of " + Text(line, "files") + " has content problems; " + Text(line, "level") +
                   " is not reloaded: " + Text(line, "problems");
    } else if (kind == "end") {
        sentence = "The run ends.";
    }
    // A kind without a branch above leaves the sentence empty and is passed over, so new trace
    // kinds can be recorded without touching the narration. The newline does not flush, so these
    // lines can appear later than messages written to stderr at the same moment.
    if (!sentence.empty()) std::cout << when << sentence << '\n';
}

}  // namespace Overhead

// Feeds one --input file to the script reader and plays its first frames into an input: a bad
// line must end in InputScriptError, never a crash, hang or leak.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/InputScript.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const Overhead::InputScript script = Overhead::InputScript::Read(in, "fuzz.jsonl");
        // A click goes to the running game's widget input, as it does in the game.
        Engine::Runtime runtime;
        Engine::Input input;
        for (uint64_t frame = 1; frame <= 64; ++frame) script.Feed(frame, input);
    } catch (const Overhead::InputScriptError&) {
        // The expected answer to a bad line.
    }
    return 0;
}

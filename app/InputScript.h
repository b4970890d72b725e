#pragma once
// Scripted input for headless runs: a file of JSON lines, each with a "frame" (1-based) and one
// action, fed to the engine's input before that frame runs:
//   {"frame": 30, "action": "finger_down", "id": 0, "x": 540, "y": 960}   (screen units)
//   {"frame": 31, "action": "finger_move", "id": 0, "x": 600, "y": 900}
//   {"frame": 32, "action": "finger_up", "id": 0}
//   {"frame": 40, "action": "joystick", "h": 0.5, "v": -1}
//   {"frame": 50, "action": "key", "key": "F1"}          (pressed this frame, released the next)
//   {"frame": 50, "action": "key_down", "key": "W"}  /  "key_up"
//   {"frame": 60, "action": "click", "path": "Canvas/SuccessPanel/ContinueButton"}

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class Input;
}

namespace Overhead {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    // An entry nests at most this many arrays and objects (the actions themselves need one).
    static constexpr size_t MaxNesting = 8;

    // Reads and checks the whole file; throws InputScriptError "<path>:<line>: <reason>" for the
    // first bad entry, or "<path>: cannot be read".
    static InputScript Load(const std::string& path);
    // The same for text already open; `name` stands for the file in messages.
    static InputScript Read(std::istream& in, const std::string& name);

    // Queues the actions of `frame` on `input`, and clicks on the runtime's widgets.
    void Feed(uint64_t frame, Engine::Input& input) const;

private:
    std::map<uint64_t, std::vector<nlohmann::json>> actions;
};

}  // namespace Overhead

#pragma once
// Reads a frame the way a player reads the screen: the character and the badge with its carry
// level, the things tagged as throwable with the numbers over them, the living enemies, the
// finish line, and whether the joystick or the power meter is up. It knows the engine's scene
// and widgets and the designers' tags, never the gameplay components behind them.

#include <map>

#include "autoplay/Sight.h"

namespace Engine {
class Runtime;
}

namespace Autoplay {

class SceneReader {
public:
    // Call once per frame, after the frame has run: velocities are the change since the last call.
    Sight Read(Engine::Runtime& runtime);

private:
    glm::vec3 VelocityOf(Engine::ObjectId id, const glm::vec3& position, double time);

    std::map<Engine::ObjectId, glm::vec3> lastPositions;
    std::map<Engine::ObjectId, glm::vec3> positions;
    double lastTime = -1.0;
    int carryLevel = 1;
};

}  // namespace Autoplay

#pragma once
// Turns the player bot's intent into what a player's hands do: joystick values and touches,
// queued on the input service like scripted input, for the frame about to run.
//
// Walks follow the ground's routes, bend round living enemies and keep off the ground's edges.
//
// Contracts: the joystick rests (both values exactly 0) only for a Throw, or for a Stand while
// nothing is carried, so nothing carried is ever let go by accident; turning on the spot uses a
// deflection too small to move the character noticeably. Touches go to the lower middle of the
// screen, away from the title's buttons; a drag starts there and, when the finger would leave
// the screen's middle, lifts for a frame and starts there again.

#include <glm/glm.hpp>
#include <map>
#include <optional>

#include "autoplay/Intent.h"
#include "autoplay/Sight.h"

namespace Engine {
class Input;
}

namespace Autoplay {

class Terrain;

class InputWriter {
public:
    // A deflection that turns the character without moving it more than a hair.
    static constexpr float TurnDeflection = 0.001f;
    // Screen units: the middle of the screen, clear of the main panel's buttons.
    static constexpr glm::vec2 TouchPoint{540.0f, 960.0f};

    void Write(const Intent& intent, const Sight& sight, const Terrain& terrain, Engine::Input& input);

private:
    glm::vec2 Steer(const Intent& intent, const Sight& sight, const Terrain& terrain);
    static glm::vec2 Heading(const glm::vec3& at, const glm::vec3& point, const Terrain& terrain);
    glm::vec2 AroundEnemies(glm::vec2 heading, const Sight& sight, const Terrain& terrain);
    static glm::vec2 OnGround(glm::vec2 way, const glm::vec3& at, const Terrain& terrain);
    void SetStick(glm::vec2 value, Engine::Input& input);
    void Drag(float by, Engine::Input& input);

    std::map<Engine::ObjectId, float> sides;  // the side each near enemy is passed on
    glm::vec2 stick{0.0f};
    bool stickSet = false;
    bool fingerDown = false;
    std::optional<glm::vec2> dragAt;  // where the dragging finger is, while it is down
};

}  // namespace Autoplay

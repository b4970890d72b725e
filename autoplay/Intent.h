#pragma once
// What the player bot means to do in the coming frame; the InputWriter turns it into joystick
// values and touches.

#include <glm/glm.hpp>

namespace Autoplay {

struct Intent {
    enum class Kind {
        Stand,  // no steering; whatever is carried stays on the head
        Tap,    // touch the screen (a quick tap each other frame while it lasts)
        Walk,   // along the ground to `point`, at full speed
        Face,   // turn on the spot towards `point`
        Throw,  // let the joystick go: what is carried flies the way the character faces
        Drag,   // keep a finger down and slide it sideways by `point.x` screen units
    };
    Kind kind = Kind::Stand;
    glm::vec3 point{0.0f};
};

}  // namespace Autoplay

#pragma once
// What the player bot sees of one frame: what a player reads off the screen, gathered from the
// scene by SceneReader. Positions are world positions; velocities come from the change since the
// frame before (zero the first time a thing is seen).

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace Autoplay {

// What the screen offers the player.
enum class Screen {
    Waiting,   // no joystick to steer with: the title before the first touch, or the level is over
    Playing,   // the joystick steers the character
    Charging,  // the power meter of the finish is up
    Dead,      // the joystick is there but no longer reacts
    Running,   // no joystick: the character runs on by itself and a finger drags it sideways
};

struct SeenThrowable {
    Engine::ObjectId id;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    // The number over it while its label is up; a lifted, unlocked or touched thing shows none.
    std::optional<int> label;
    // On the character's head (or on its way there).
    bool carried = false;
    // Its solid shape: how tall it is, and how far its underside lies above its position (below:
    // negative), which tell how high it rides when carried.
    float height = 0.0f;
    float underside = 0.0f;
};

struct SeenEnemy {
    Engine::ObjectId id;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
};

// A piece of a runner's course: where it lies on the road, and the number a gate shows ("+N").
struct SeenPiece {
    Engine::Bounds bounds;
    std::optional<int> number;
};

struct Sight {
    double time = 0.0;  // game time, seconds
    Screen screen = Screen::Waiting;
    // A level is in place: its character and its finish line are there.
    bool levelShown = false;

    Engine::ObjectId player;
    glm::vec3 playerPosition{0.0f};
    glm::vec3 playerForward{0.0f, 0.0f, 1.0f};
    // The carry level badge hides while something is on the character's head.
    bool carrying = false;
    // The number the badge last showed.
    int carryLevel = 1;

    std::vector<SeenThrowable> throwables;  // in scene order
    std::vector<SeenEnemy> enemies;         // the living ones, in scene order
    std::optional<Engine::Bounds> finish;   // the finish line's trigger

    // A runner's: how fast the character moves, the items in the rows that go with it (every
    // other thing that moves along under the same parent, the camera aside), and the course.
    glm::vec3 playerVelocity{0.0f};
    std::vector<glm::vec3> row;
    std::vector<SeenPiece> obstacles;
    std::vector<SeenPiece> gates;

    // A thing can be lifted when no label says it is too heavy.
    bool CanLift(const SeenThrowable& thing) const {
        return !thing.carried && (!thing.label || *thing.label <= carryLevel);
    }
};

}  // namespace Autoplay

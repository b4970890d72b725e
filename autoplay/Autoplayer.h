#pragma once
// The player bot: before each frame it looks at the scene as the last frame left it, decides,
// and feeds the input service joystick values and touches for the frame to come, as a player's
// hands would. It starts the level with a touch, plays it with the joystick and taps the power
// meter full at the finish; on a runner's course it drags a finger sideways. It never calls into
// the game.
//
// Deterministic: the same scenes give the same input, frame by frame.

#include "autoplay/InputWriter.h"
#include "autoplay/Planner.h"
#include "autoplay/RunnerPilot.h"
#include "autoplay/SceneReader.h"
#include "autoplay/Terrain.h"

namespace Engine {
class Runtime;
}

namespace Autoplay {

class Autoplayer {
public:
    explicit Autoplayer(Engine::Runtime& runtime);

    // Call before each frame runs.
    void BeforeFrame();

private:
    // Touches on the title wait this many frames for the level to start before trying again.
    static constexpr int StartRetryFrames = 30;
    // The power meter is tapped at a quick player's pace, twelve taps a second: seven fill it
    // in half a second, so the ball lands on the head before it is thrown.
    static constexpr int ChargeTapFrames = 5;

    Intent Choose(const Sight& sight);

    Engine::Runtime& runtime;
    SceneReader reader;
    Terrain terrain;
    Planner planner;
    RunnerPilot pilot;
    InputWriter writer;
    bool played = false;  // the joystick has steered: the level is under way or over
    int waitedToStart = 0;
    int charged = 0;  // frames of the power meter so far
};

}  // namespace Autoplay

#pragma once
// The noise stage of a virtual camera: a smooth, repeatable wobble added to the pose the render
// camera takes (never to the virtual camera's own transform). AmplitudeGain scales the whole
// stage, so 0 switches it off and a shake raises it for a while; FrequencyGain speeds it up.
// The wobble runs on game time, so a headless run shakes the same way every time.

#include <glm/glm.hpp>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"

namespace Engine {

class CameraNoise final : public Component {
public:
    OVERHEAD_TYPE("Engine.CameraNoise")

    float AmplitudeGain = 1.0f;
    float FrequencyGain = 1.0f;
    glm::vec3 PositionAmplitude{0.1f, 0.1f, 0.0f};  // world units at gain 1
    glm::vec3 RotationAmplitude{1.0f, 1.0f, 0.5f};  // degrees about the camera's X, Y, Z at gain 1
    float Frequency = 1.0f;                         // wobbles per second at gain 1

    // Advances the stage's clock by deltaTime × FrequencyGain and returns `pose` shaken. Changing
    // FrequencyGain changes the pace from now on without a jump.
    CameraPose Apply(const CameraPose& pose, float deltaTime);

private:
    double phase = 0.0;  // wobbles so far
};

}  // namespace Engine

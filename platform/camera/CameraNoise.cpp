#include "platform/camera/CameraNoise.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace Engine {

namespace {

constexpr double TwoPi = 6.283185307179586;

// A smooth wobble in about −1…1 for one of six channels: three sines of unrelated frequencies and
// fixed phases, so channels never move in step and the pattern does not visibly repeat.
float Wobble(int channel, double phase) {
    static constexpr double rates[3] = {1.0, 2.17, 3.71};
    static constexpr double weights[3] = {0.6, 0.3, 0.1};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double offset = 0.37 * channel + 1.13 * i * (channel + 1);
        sum += weights[i] * std::sin(TwoPi * (rates[i] * phase + offset));
    }
    return static_cast<float>(sum);
}

}  // namespace

CameraPose CameraNoise::Apply(const CameraPose& pose, float deltaTime) {
    phase += static_cast<double>(deltaTime) * Frequency * FrequencyGain;
    if (AmplitudeGain == 0.0f) return pose;
    CameraPose shaken = pose;
    glm::vec3 shift{0.0f};
    glm::vec3 turn{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        shift[axis] = Wobble(axis, phase) * PositionAmplitude[axis] * AmplitudeGain;
        turn[axis] = Wobble(axis + 3, phase) * RotationAmplitude[axis] * AmplitudeGain;
    }
    shaken.position += pose.rotation * shift;
    shaken.rotation = glm::normalize(pose.rotation * EulerToQuat(turn));
    return shaken;
}

}  // namespace Engine

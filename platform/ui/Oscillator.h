#pragma once
// A widget that breathes: a hint that pulses, a hand that slides to show a drag. Every frame it
// sets its object's local scale and its UiRect's position from a sine of game time, around the
// values they had when it was first enabled; disabling it puts them back. With a Decay the swings
// die away from each enable (a shake-in): it rests once they are below a hundredth.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

class Oscillator final : public Component {
public:
    OVERHEAD_TYPE("Engine.Oscillator")

    // Seconds for one full swing; 0 or less holds still.
    float Period = 1.0f;
    // The scale swings between 1 - ScaleAmplitude and 1 + ScaleAmplitude times its own.
    float ScaleAmplitude = 0.0f;
    // The UiRect's position swings between its own and its own + Travel (screen units).
    glm::vec2 Travel{0.0f};
    // Seconds in which the swings shrink to about a third; 0 or less keeps them whole.
    float Decay = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Apply(float phase, float size);

    bool captured = false;
    glm::vec3 restScale{1.0f};
    glm::vec2 restPosition{0.0f};
    double startTime = 0.0;
};

}  // namespace Engine

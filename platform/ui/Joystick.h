#pragma once
// The on-screen dynamic joystick. A finger that goes down in its area (its object's UiRect, or
// the whole screen when the object has none) while it is idle starts it where it went down;
// dragging that finger deflects it; lifting the finger lets it go (see WidgetInput.h).
//
// Its origin, range and the finger are all in screen units, whose scale is the same on both
// axes, so a drag of equal pixels right and up reads h = v at any window shape, and the knob
// drawn for it never leaves its ring of radius HandleRange.
//
// Values lie in −1…1 on each axis and the deflection never exceeds length 1. The finger rules
// while one holds the joystick; otherwise the arrow keys and WASD while one of them is held;
// otherwise the scripted values of the input service. A disabled joystick reads 0 and lets go
// of its finger.

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

struct Finger;
class TypeRegistry;

class Joystick final : public Component {
public:
    OVERHEAD_TYPE("Engine.Joystick")

    // Distance in screen units from the start point at which the deflection is full.
    float HandleRange = 150.0f;
    // A deflection shorter than this (0…1) reads as 0.
    float DeadZone = 0.0f;

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    bool IsHeld() const { return fingerId >= 0; }
    // Where the held finger started it, in screen units.
    glm::vec2 Origin() const { return origin; }

    void OnEnable() override;
    void OnDisable() override;
    // Traces the values ("joystick", h, v) whenever they changed during the frame.
    void OnLateUpdate() override;

private:
    friend class WidgetInput;

    bool AreaContains(const glm::vec2& point) const;
    void Press(const Finger& finger);
    void Drag(const Finger& finger);
    void Release();

    int fingerId = -1;
    glm::vec2 origin{0.0f};
    glm::vec2 deflection{0.0f};
    glm::vec2 reported{0.0f};
};

}  // namespace Engine

/*
 * Turns a finger's drag into a deflection that Direction() works out afresh on each call, with no
 * cached result. Press, Drag and Release are private and write the finger state for WidgetInput,
 * which OnEnable registers with and OnDisable leaves. OnLateUpdate compares the current direction
 * with the last one it noted.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WidgetInput.h"

namespace Engine {

glm::vec2 Joystick::Direction() const {
    if (!IsActiveAndEnabled()) return glm::vec2{0.0f};
    if (IsHeld()) return deflection;
    const Input& input = Input::Current();
    if (const glm::vec2 keys = input.KeyboardAxis(); keys != glm::vec2{0.0f}) return keys;
    return input.ScriptedJoystick();
}

void Joystick::OnEnable() { WidgetInput::Current().AddJoystick(*this); }

void Joystick::OnLateUpdate() {
    const glm::vec2 now = Direction();
    if (now == reported) return;
    // Noted even with tracing off, so switching tracing on later records nothing until the value
    // next changes.
    reported = now;
    Trace& trace = Runtime::Current().Trace();
    // Rounded so that the trace reads the same on every run of the same input.
    auto rounded = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    if (trace.IsOn())
        trace.Record("joystick", {{"object", Owner().Path()}, {"h", rounded(now.x)}, {"v", rounded(now.y)}});
}

void Joystick::OnDisable() {
    Release();
    WidgetInput::Current().RemoveJoystick(*this);
}

bool Joystick::AreaContains(const glm::vec2& point) const {
    if (!GetComponent<UiRect>()) return true;
    return ScreenRectHolds(Owner(), point);
}

void Joystick::Press(const Finger& finger) {
    fingerId = finger.Id;
    origin = finger.ScreenPosition;
    deflection = glm::vec2{0.0f};
}

void Joystick::Drag(const Finger& finger) {
    // With a range of 150, a drag of (90, 120) gives (0.6, 0.8). A range of 0 or less reads as no
    // deflection instead of dividing by zero.
    glm::vec2 value = HandleRange > 0.0f ? (finger.ScreenPosition - origin) / HandleRange : glm::vec2{0.0f};
    const float length = glm::length(value);
    if (length > 1.0f) value /= length;
    // A cut-off without rescaling: with a DeadZone of 0.2, 0.19 reads 0 and 0.25 stays 0.25.
    if (length < DeadZone) value = glm::vec2{0.0f};
    deflection = value;
}

void Joystick::Release() {
    fingerId = -1;
    deflection = glm::vec2{0.0f};
}

}  // namespace Engine

/*
 * Computes each frame's scale and position from the captured rest values and the time since
 * enabling, never from the previous frame's result, so rounding cannot build up.
 */
#include "platform/ui/Oscillator.h"

#include <cmath>
#include <numbers>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace Engine {

void Oscillator::OnEnable() {
    if (!captured) {
        restScale = GetTransform().LocalScale();
        if (const UiRect* rect = GetComponent<UiRect>()) restPosition = rect->Position;
        captured = true;
    }
    startTime = Runtime::Current().Time().time;
}

// Phase 0 makes both the sine and the travel term zero, which leaves exactly the rest values.
void Oscillator::OnDisable() { Apply(0.0f, 0.0f); }

void Oscillator::OnUpdate() {
    if (Period <= 0.0f) return;
    const double elapsed = Runtime::Current().Time().time - startTime;
    const float size = Decay > 0.0f ? static_cast<float>(std::exp(-elapsed / Decay)) : 1.0f;
    // The whole periods are dropped while still in double, so long runs keep a precise phase: 5 s
    // at a Period of 2 gives 0.5.
    Apply(static_cast<float>(std::fmod(elapsed / Period, 1.0)), size < 0.01f ? 0.0f : size);
}

void Oscillator::Apply(float phase, float size) {
    const float wave = std::sin(phase * 2.0f * std::numbers::pi_v<float>);
    GetTransform().SetLocalScale(restScale * (1.0f + ScaleAmplitude * size * wave));
    // The travel goes out and back: 0 at rest, Travel at the swing's middle.
    if (UiRect* rect = GetComponent<UiRect>()) {
        rect->Position =
            restPosition + Travel * size * (0.5f - 0.5f * std::cos(phase * 2.0f * std::numbers::pi_v<float>));
    }
}

}  // namespace Engine

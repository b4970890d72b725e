/*
 * Turns elapsed game time into a share of the earnings each frame, until time runs out or Finish
 * is called.
 */
#include "economy/feedback/EarningsCount.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

void EarningsCount::OnEnable() {
    elapsed = 0.0f;
    counted = false;
    // No count is negative, so the Show(0) that follows is not skipped as unchanged.
    shown = -1;
    Show(0);
}

void EarningsCount::OnUpdate() {
    const int32_t goal = earnings->Earned();
    if (counted) {
        Show(goal);
        return;
    }
    elapsed += Engine::Runtime::Current().Time().deltaTime;
    if (duration <= 0.0f || elapsed >= duration) {
        Finish();
        return;
    }
    const double progress = static_cast<double>(elapsed) / duration;
    Show(std::max(shown, static_cast<int32_t>(std::floor(goal * progress))));
}

void EarningsCount::Finish() {
    Show(earnings->Earned());
    if (counted) return;
    // Set before the listeners run, so one that calls Finish again does not start them twice.
    counted = true;
    onCounted.Invoke();
}

void EarningsCount::Show(int32_t value) {
    if (value == shown) return;
    shown = value;
    label->SetText(LevelEarnings::Line(value));
}

}  // namespace GameAssets::Scripts

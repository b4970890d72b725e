#include "gameplay/effects/HitStop.h"

#include <cmath>

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

namespace {
// Game time stands during the hold, so a wait of any length above none ends on the first frame
// after it.
constexpr double AfterTheHold = 1e-4;
}  // namespace

void HitStop::Stop() {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    runtime.HoldGameTime(duration);
    if (runtime.Trace().IsOn())
        runtime.Trace().Record("hit_stop",
                               {{"seconds", std::round(static_cast<double>(duration) * 1e4) / 1e4}});
    runtime.Scheduler().After(AfterTheHold, [this] { onResumed.Invoke(); }, this);
}

}  // namespace GameAssets::Scripts

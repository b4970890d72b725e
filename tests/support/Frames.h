#pragma once
// Helpers shared by the suites that drive a runtime over frames.

#include <utility>

#include "platform/core/Delegate.h"
#include "platform/core/ResponseList.h"
#include "platform/core/Runtime.h"

namespace TestSupport {

// Runs frames until game time reaches `seconds`.
inline void RunUntil(Engine::Runtime& runtime, double seconds) {
    while (runtime.Time().time + 1e-9 < seconds) runtime.RunFrame();
}

// Adds `body` to `list` as a run-time call.
template <typename... Args, typename F>
void Respond(Engine::ResponseList<Args...>& list, F body) {
    list.AddListener(Engine::Delegate<void(Args...)>::FromFunction(std::move(body)));
}

}  // namespace TestSupport

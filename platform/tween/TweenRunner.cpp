#include "platform/tween/TweenRunner.h"

#include <string>

#include "platform/tween/TweenState.h"

namespace Engine {

TweenRunner& TweenRunner::Current() { return Runtime::Current().Service<TweenRunner>(); }

TweenRunner::~TweenRunner() {
    for (auto& state : tweens) {
        state->Kill();
        state->Release();
    }
}

Tween TweenRunner::Add(std::shared_ptr<TweenState> state) {
    tweens.push_back(state);
    return Tween(std::move(state));
}

void TweenRunner::KillAll() {
    for (auto& state : tweens) state->Kill();
}

void TweenRunner::OnUpdate(float deltaTime) {
    // Tweens added by callbacks during the pass sit beyond `count` and wait for the next pass.
    // The list only grows during a pass, so indices stay valid.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenState> state = tweens[i];
        state->Advance(deltaTime);
    }
    std::erase_if(tweens, [](const std::shared_ptr<TweenState>& state) {
        if (state->IsActive()) return false;
        state->Release();
        return true;
    });
}

}  // namespace Engine

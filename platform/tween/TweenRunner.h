#pragma once
// The runtime module that advances every tween once per frame, in the frame's tween pass.
//
// A runtime has at most one runner, its service: created on first use and returned
// afterwards; the factories of Tweens.h do that for the current runtime, so game code never holds
// the runner. The application installs it at start-up, before the navigation and animation
// modules, so that tweens advance before agents and animators as the frame order requires.
//
// The runner is a service of its runtime: it goes when the runtime goes, after the scenes, and
// every tween still running then is killed without completion.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"

namespace Engine {

class TweenRunner final : public RuntimeModule {
public:
    FramePlace Place() const override { return FramePlace::Tweens; }
    // The runner of the current runtime (installed on first use); throws std::logic_error when
    // no runtime is running.
    static TweenRunner& Current();

    TweenRunner() = default;
    ~TweenRunner() override;

    // Takes a tween into the runner; it first advances in the next pass that begins.
    Tween Add(std::shared_ptr<TweenState> state);
    // Tweens not yet dropped: active ones, plus ended ones until the end of the next pass.
    size_t Count() const { return tweens.size(); }
    // Kills every tween without completion.
    void KillAll();

    void OnUpdate(float deltaTime) override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens;  // in creation order
};

}  // namespace Engine

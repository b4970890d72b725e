#pragma once
// Engine-internal: the shared state behind Tween handles and the runner's list. Game code uses
// Tween.h and Tweens.h instead.

#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Engine {

struct TweenState {
    enum class Phase { Waiting, Running, Complete, Killed };

    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Tween::DefaultEase;
    // Game seconds since the first advance, delay included; double so that sixty frames of
    // 1/60 s add up to a whole second.
    double elapsed = 0.0;
    Phase phase = Phase::Waiting;
    bool paused = false;

    Ref<SceneObject> target;
    std::vector<Ref<Object>> links;

    // What the tween animates: `begin` reads the start values when the delay is over; `apply`
    // writes the value at an eased fraction (exactly 1 on the last advance).
    std::function<void()> begin;
    std::function<void(float eased)> apply;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool IsActive() const { return phase == Phase::Waiting || phase == Phase::Running; }
    bool LinksAlive() const;

    // Advances by dt seconds of game time, running the callbacks that fall due.
    void Advance(double dt);
    void CompleteNow();
    void Kill() {
        if (IsActive()) phase = Phase::Killed;
    }
    // Drops the callables (and whatever they hold) of an ended tween; never from inside one of
    // its own callbacks.
    void Release();

private:
    void Start();
    void ApplyFraction(float fraction);
    void Finish();
};

}  // namespace Engine

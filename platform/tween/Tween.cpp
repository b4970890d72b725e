/*
 * Runs the life of one tween and forwards handle calls to its shared state. Advance adds frame
 * time, waits out the delay, starts the tween once, applies the eased value and finishes;
 * CompleteNow takes the same steps without the clock. Callbacks may kill or complete the tween
 * they belong to, so the phase is tested again after each step that runs one.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/tween/TweenState.h"

namespace Engine {

// --- state -------------------------------------------------------------------------------------

namespace {
// Absorbs rounding in the summed frame times, so that a tween of n frames' length ends on its
// n-th frame and not one later.
constexpr double TimeTolerance = 1e-6;
}  // namespace

bool TweenState::LinksAlive() const {
    // A zero id means no target was ever set, as for a virtual float, and does not count as a lost
    // one.
    if (target.Id() != ObjectId{} && !target.IsAlive()) return false;
    return std::all_of(links.begin(), links.end(), [](const Ref<Object>& link) { return link.IsAlive(); });
}

void TweenState::Advance(double dt) {
    if (!IsActive() || paused) return;
    // Checked before any callable runs, because those may use the target or the linked objects.
    if (!LinksAlive()) {
        Kill();
        return;
    }
    elapsed += dt;
    if (elapsed + TimeTolerance < delay) return;
    if (phase == Phase::Waiting) {
        Start();
        // The start callback may have killed the tween or completed it; going on would apply a
        // value after its end.
        if (!IsActive()) return;
    }
    // Time beyond the delay is kept: with delay 0.5, duration 2 and elapsed 0.75, the first value
    // is already at fraction 0.125.
    const double running = elapsed - delay;
    // A zero duration counts as last at once, which also keeps it out of the division below.
    const bool last = duration <= 0.0f || running + TimeTolerance >= duration;
    ApplyFraction(last ? 1.0f : static_cast<float>(running / duration));
    if (last && IsActive()) Finish();
}

void TweenState::CompleteNow() {
    if (!IsActive()) return;
    if (!LinksAlive()) {
        Kill();
        return;
    }
    if (phase == Phase::Waiting) {
        Start();
        if (!IsActive()) return;
    }
    ApplyFraction(1.0f);
    if (IsActive()) Finish();
}

void TweenState::Release() {
    // A callback may hold a handle to its own tween; clearing it breaks that ownership cycle so
    // the state can be freed.
    begin = nullptr;
    apply = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
}

void TweenState::Start() {
    // Set before the callbacks, so a Complete() made from one of them does not start the tween a
    // second time.
    phase = Phase::Running;
    if (begin) Contain("tween start", begin);
    if (onStart && IsActive()) Contain("tween start", onStart);
}

void TweenState::ApplyFraction(float fraction) {
    if (apply) {
        const float eased = fraction >= 1.0f ? 1.0f : Evaluate(ease, fraction);
        Contain("tween update", [&] { apply(eased); });
    }
    if (onUpdate && IsActive()) Contain("tween update", onUpdate);
}

void TweenState::Finish() {
    // Set first, so the completion callback already sees the tween as complete and a Kill() there
    // changes nothing.
    phase = Phase::Complete;
    if (onComplete) Contain("tween complete", onComplete);
}

// --- handle ------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (state) state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is subtracted on every advance, so changing it mid-run shifts the tween: at 1 s
    // elapsed, raising it from 0 to 0.4 goes back to 0.6 s of running.
    if (state) state->delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::SetLink(Object& object) {
    if (state) state->links.emplace_back(&object);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (state) state->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state) state->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state) state->onComplete = std::move(callback);
    return *this;
}

void Tween::Play() {
    if (state) state->paused = false;
}

void Tween::Pause() {
    if (state && state->IsActive()) state->paused = true;
}

void Tween::Complete() {
    if (state) state->CompleteNow();
}

void Tween::Kill() {
    if (state) state->Kill();
}

// A tween whose target is gone reads as killed at once, though the runner drops it only on its
// next pass.
bool Tween::IsActive() const { return state && state->IsActive() && state->LinksAlive(); }
bool Tween::IsPlaying() const { return IsActive() && !state->paused; }
bool Tween::IsComplete() const { return state && state->phase == TweenState::Phase::Complete; }
bool Tween::IsKilled() const {
    // A lost target or link reads as killed here, but a tween that completed before losing it
    // stays complete.
    return state && (state->phase == TweenState::Phase::Killed || !IsActive()) && !IsComplete();
}
Ref<SceneObject> Tween::Target() const {
    return state ? Ref<SceneObject>(state->target.Get()) : Ref<SceneObject>();
}
float Tween::Duration() const { return state ? state->duration : 0.0f; }
float Tween::Delay() const { return state ? state->delay : 0.0f; }
Ease Tween::GetEase() const { return state ? state->ease : DefaultEase; }

}  // namespace Engine

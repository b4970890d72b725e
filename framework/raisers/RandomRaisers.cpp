/*
 * Answers a channel's raise with a random pick. Both components join the channel on enable and
 * leave on disable; the proxy delays its pick through the scheduler, while the text raiser sets
 * its labels at once.
 */
#include "framework/raisers/RandomRaisers.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace VornFramework {

namespace {

int PickIndex(size_t count) { return Engine::Runtime::Current().Rng().Range(0, static_cast<int>(count)); }

// Leaves the channel at once, so no second raise reaches the component before it is gone.
template <typename Component>
void EndAfterFirstRaise(Component& component, const Engine::Action& callback) {
    if (component.gameEvent) component.gameEvent->RemoveListener(callback);
    Engine::Runtime::Current().Destroy(component.Owner());
}

}  // namespace

void RandomGameEventProxy::OnEnable() {
    if (gameEvent) gameEvent->AddListener(Callback());
}

void RandomGameEventProxy::OnDisable() {
    // Callback() builds a new delegate on each call, so removal relies on it comparing equal to
    // the one added.
    if (gameEvent) gameEvent->RemoveListener(Callback());
}

void RandomGameEventProxy::OnEventRaised() {
    // With raiseOnce the object may be gone when the delay ends, so the list is copied now, while
    // it still exists. Without raiseOnce no copy is made, and a pick whose component has gone does
    // nothing.
    std::optional<Engine::ResponseList<>> orphan;
    if (raiseOnce) orphan = onGameEventTriggered;
    Engine::Runtime::Current().Scheduler().After(
        delay, [self = Engine::Ref<RandomGameEventProxy>(this), orphan]() mutable {
            if (self) {
                self->RaiseRandomResponse();
            } else if (orphan) {
                RaiseRandomResponse(*orphan);
            }
        });
    if (raiseOnce) EndAfterFirstRaise(*this, Callback());
}

void RandomGameEventProxy::RaiseRandomResponse(Engine::ResponseList<>& list) {
    const size_t count = list.Calls().size();
    const int picked = PickIndex(count);
    // With three calls and picked 1, the switches become off, on, off, whatever the previous pick
    // left.
    for (size_t i = 0; i < count; ++i) list.SetCallEnabled(i, static_cast<int>(i) == picked);
    list.Invoke();
}

void RandomTextEventRaiser::OnEnable() {
    if (gameEvent) gameEvent->AddListener(Callback());
}

void RandomTextEventRaiser::OnDisable() {
    if (gameEvent) gameEvent->RemoveListener(Callback());
}

void RandomTextEventRaiser::OnEventRaised() {
    if (!randomTexts.empty()) {
        const std::string& text = randomTexts[static_cast<size_t>(PickIndex(randomTexts.size()))];
        if (richTextField) richTextField->SetText(text);
        if (plainTextField) plainTextField->SetText(text);
    }
    if (raiseOnce) EndAfterFirstRaise(*this, Callback());
}

}  // namespace VornFramework

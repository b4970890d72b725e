/*
 * Hides the hint content at creation, then shows it for a set time whenever the cue fires.
 */
#include "flow/tutorials/TutorialPanel.h"

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

void TutorialPanel::OnCreate() {
    thisTutorialLevel = false;
    SetContentShown(false);
    subscriptions.Add(onFirstTutorialShowed->AsObservable().Subscribe(
        [this](const Engine::Unit&) { thisTutorialLevel = true; }));
    cue.Watch(*onGameStart, *onFirstTutorialShowed, subscriptions, [this] { Show(); });
}

void TutorialPanel::Show() {
    SetContentShown(true);
    // Passing the panel as owner drops the pending hide when the panel is destroyed.
    Engine::Runtime::Current().Scheduler().After(
        skipTutorialDuration, [this] { SetContentShown(false); }, this);
}

void TutorialPanel::SetContentShown(bool shown) {
    // Read before SetActive; afterwards the two would agree and no change would be traced.
    const bool changed = content->ActiveSelf() != shown;
    content->SetActive(shown);
    if (!changed) return;
    Engine::Runtime::Current().Trace().Record("tutorial", {{"object", content->Path()}, {"shown", shown}});
}

}  // namespace GameAssets::Scripts

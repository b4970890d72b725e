/*
 * Turns presses, taps and the end of the fade into the move to the next level, reading how far the
 * button has come in from its tweens instead of a separate flag.
 */
#include "ui/panels/SuccessPanel.h"

#include <algorithm>

#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

void SuccessPanel::ContinueButtonClicked() {
    if (!ContinueShown()) {
        PanelTapped();
        return;
    }
    fadeAnimation->Play();
}

void SuccessPanel::OnFadeComplete() { LevelManager::Require().LoadNextLevel(); }

void SuccessPanel::RevealContinue() {
    for (const auto& tween : continueReveal) tween->Play();
}

void SuccessPanel::PanelTapped() {
    onSkipped.Invoke();
    for (const auto& tween : continueReveal) tween->Complete();
}

bool SuccessPanel::ContinueShown() const {
    // all_of is true for an empty list; with two tweens, one playing and one not started gives
    // false.
    return std::all_of(continueReveal.begin(), continueReveal.end(),
                       [](const auto& tween) { return tween->IsPlaying() || tween->IsComplete(); });
}

}  // namespace GameAssets::Scripts

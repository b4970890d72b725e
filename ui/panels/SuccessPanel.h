#pragma once
// The panel shown when the level is won. Its continue button comes in through `continueReveal`
// (its fade and scale tweens), played by RevealContinue once the designers' count is done, or
// run to their end at once by a tap anywhere on the panel (PanelTapped), which also runs
// `onSkipped` so the count can jump to its end. A press on the button before it has started to
// come in counts as that tap and does not continue. With no tweens listed the button is there
// from the start.
//
// Continuing plays the fade; the fade's completion, wired by the designers to OnFadeComplete,
// moves on to the next level. The fade plays once, so pressing continue again while it runs
// changes nothing.

#include <vector>

#include "platform/core/ResponseList.h"
#include "platform/tween/TweenAnimation.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class SuccessPanel final : public PanelBase {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.SuccessPanel")

    SuccessPanel() { SetType(PanelType::Success); }

    void ContinueButtonClicked();
    void OnFadeComplete();
    void RevealContinue();
    void PanelTapped();

    // Started to come in (or nothing to bring in).
    bool ContinueShown() const;

    Engine::Ref<Engine::TweenAnimation> fadeAnimation;
    std::vector<Engine::Ref<Engine::TweenAnimation>> continueReveal;
    Engine::ResponseList<> onSkipped;
};

}  // namespace GameAssets::Scripts

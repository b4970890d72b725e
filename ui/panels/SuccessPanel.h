#pragma once
// The panel shown when the level is won. Its continue button plays the fade; the fade's
// completion, wired by the designers to OnFadeComplete, moves on to the next level. The fade
// plays once, so pressing continue again while it runs changes nothing.

#include "platform/tween/TweenAnimation.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class SuccessPanel final : public PanelBase {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.SuccessPanel")

    SuccessPanel() { SetType(PanelType::Success); }

    void ContinueButtonClicked();
    void OnFadeComplete();

    Engine::Ref<Engine::TweenAnimation> fadeAnimation;
};

}  // namespace GameAssets::Scripts

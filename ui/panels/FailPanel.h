#pragma once
// The panel shown when the level is lost. Its restart button plays the fade; the fade's
// completion, wired by the designers to OnFadeComplete, restarts the level. The fade plays once,
// so pressing restart again while it runs changes nothing.

#include "platform/tween/TweenAnimation.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class FailPanel final : public PanelBase {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.FailPanel")

    FailPanel() { SetType(PanelType::Fail); }

    void RestartButtonClicked();
    void OnFadeComplete();

    Engine::Ref<Engine::TweenAnimation> fadeAnimation;
};

}  // namespace GameAssets::Scripts

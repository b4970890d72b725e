#pragma once
// The panel shown while a level is played: the level number and a restart button.

#include "platform/ui/Label.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class InGamePanel final : public PanelBase {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.InGamePanel")

    InGamePanel() { SetType(PanelType::InGame); }

    // Each time the panel is shown: levelText reads "Level " and the level manager's number.
    void OnEnable() override;

    // The restart button: reloads the level at once, without a fade and without losing first.
    void RestartLevel();

    Engine::Ref<Engine::RichLabel> levelText;
};

}  // namespace GameAssets::Scripts

#pragma once
// The panel that waits for the first touch. While it is enabled, the first finger that touches
// the screen anywhere but on a clickable button raises GameStart directly through the registry:
// no test of other widgets under it, or of whether the level has finished loading. The game start hides
// the panel synchronously, which removes the handler, so later fingers of the same frame and of
// later frames find no handler.

#include "platform/input/Input.h"
#include "platform/tween/TweenAnimation.h"
#include "ui/panels/PanelBase.h"

namespace GameAssets::Scripts {

class MainMenuPanel final : public PanelBase {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.MainMenuPanel")

    MainMenuPanel() { SetType(PanelType::Main); }

    // Subscribes the fade to LevelLoaded; the subscription lasts as long as the registry's.
    void OnCreate() override;
    // Registers the finger-down handler, then switches on the Image on this panel's object (an
    // object without one is a set-up error). What switches the image off is left to the scene.
    void OnEnable() override;
    void OnDisable() override;

    Engine::Ref<Engine::TweenAnimation> fadeAnimation;

private:
    void OnLevelLoaded();
    void OnFingerDown(const Engine::Finger& finger);
    Engine::FingerHandler FingerDownHandler() {
        return Engine::FingerHandler::Bind<&MainMenuPanel::OnFingerDown>(this);
    }
};

}  // namespace GameAssets::Scripts

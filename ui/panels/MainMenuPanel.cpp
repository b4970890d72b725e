#include "ui/panels/MainMenuPanel.h"

#include "flow/state/EventManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiHitTest.h"

namespace GameAssets::Scripts {

void MainMenuPanel::OnCreate() {
    EventManager::Require().SubscribeEvent(GameEventType::LevelLoaded,
                                           Engine::Action::Bind<&MainMenuPanel::OnLevelLoaded>(this));
}

void MainMenuPanel::OnEnable() {
    Engine::Input::Current().AddFingerDownHandler(FingerDownHandler());
    Engine::Image* image = GetComponent<Engine::Image>();
    if (!image) throw Engine::MissingReferenceError("Main panel '" + Owner().Path() + "' has no Image");
    image->SetEnabled(true);
}

void MainMenuPanel::OnDisable() { Engine::Input::Current().RemoveFingerDownHandler(FingerDownHandler()); }

void MainMenuPanel::OnLevelLoaded() { fadeAnimation->Play(); }

void MainMenuPanel::OnFingerDown(const Engine::Finger& finger) {
    // A finger on one of the panel's buttons (the upgrades, the settings) is that button's: starting
    // the game would hide the button before the finger comes up to click it.
    if (Engine::FindButtonAt(finger.ScreenPosition)) return;
    EventManager::Require().RaiseEvent(GameEventType::GameStart);
}

}  // namespace GameAssets::Scripts

/*
 * The level manager is looked up when the fade ends, so the button itself needs only
 * fadeAnimation.
 */
#include "ui/panels/FailPanel.h"

#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

void FailPanel::RestartButtonClicked() { fadeAnimation->Play(); }

void FailPanel::OnFadeComplete() { LevelManager::Require().RestartLevel(); }

}  // namespace GameAssets::Scripts

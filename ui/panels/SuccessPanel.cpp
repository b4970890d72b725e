/*
 * The button only starts the fade; the level manager is not touched until the fade ends.
 */
#include "ui/panels/SuccessPanel.h"

#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

void SuccessPanel::ContinueButtonClicked() { fadeAnimation->Play(); }

void SuccessPanel::OnFadeComplete() { LevelManager::Require().LoadNextLevel(); }

}  // namespace GameAssets::Scripts

/*
 * Both methods look the level manager up at the call, so the panel stores only its label.
 */
#include "ui/panels/InGamePanel.h"

#include "flow/level/LevelManager.h"
#include "ui/panels/LevelCaption.h"

namespace GameAssets::Scripts {

void InGamePanel::OnEnable() { levelText->SetText(Overhead::LevelCaption()); }

void InGamePanel::RestartLevel() { LevelManager::Require().RestartLevel(); }

}  // namespace GameAssets::Scripts

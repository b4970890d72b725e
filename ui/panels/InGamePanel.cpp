#include "ui/panels/InGamePanel.h"

#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

void InGamePanel::OnEnable() { levelText->SetText("Level " + LevelManager::Require().GetCurrentLevel()); }

void InGamePanel::RestartLevel() { LevelManager::Require().RestartLevel(); }

}  // namespace GameAssets::Scripts

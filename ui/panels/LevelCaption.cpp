/*
 * Reads the level number at the moment a widget is enabled; a widget that stays enabled is not
 * refreshed here when the number changes.
 */
#include "ui/panels/LevelCaption.h"

#include "flow/level/LevelManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Label.h"

namespace Overhead {

std::string LevelCaption() {
    return "Level " + GameAssets::Scripts::LevelManager::Require().GetCurrentLevel();
}

void LevelNumberLabel::OnEnable() {
    Engine::RichLabel* label = GetComponent<Engine::RichLabel>();
    if (!label) throw Engine::MissingReferenceError("LevelNumberLabel needs a rich-text label on its object");
    label->SetText(LevelCaption());
}

void FirstLevelOnly::OnEnable() {
    // The level number is text, so it is compared with "1" as a string.
    if (GameAssets::Scripts::LevelManager::Require().GetCurrentLevel() != "1") Owner().SetActive(false);
}

}  // namespace Overhead

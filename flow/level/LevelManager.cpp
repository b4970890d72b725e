/*
 * Formats the running index plus one, wrapping at the int32_t maximum instead of overflowing.
 */
#include "flow/level/LevelManager.h"

namespace GameAssets::Scripts {

std::string LevelManager::GetCurrentLevel() const {
    return std::to_string(VornFramework::WrappingAdd(levelSystem->VirtualLevelIndexForUI(), 1));
}

}  // namespace GameAssets::Scripts

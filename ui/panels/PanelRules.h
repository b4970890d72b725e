#pragma once
#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// One panel of each type below the game scene's panel manager.
std::vector<Engine::ContentRule> PanelContentRules();

}  // namespace GameAssets::Scripts

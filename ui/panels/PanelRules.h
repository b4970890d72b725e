#pragma once
#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// One running panel manager in the game scene with one panel of each type below it; every
// panel with the parts it uses (its fade, the in-game level label, the Main panel's Image).
std::vector<Engine::ContentRule> PanelContentRules();

}  // namespace GameAssets::Scripts

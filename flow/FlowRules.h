#pragma once
// The designers' rules that game flow depends on, for `overhead validate`.

#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// Every game-event type registered once in the game scene, with LevelLoaded on the level
// loader's channel; level scene n named "Level{n}" at build position n; no empty chapter;
// palettes at least as long as the sky palette; a zone change every 1 or more levels.
std::vector<Engine::ContentRule> FlowContentRules();

}  // namespace GameAssets::Scripts

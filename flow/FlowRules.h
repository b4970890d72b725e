#pragma once
// The designers' rules that game flow depends on, for `overhead validate`.

#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

// Every game-event type registered once in the game scene, with LevelLoaded on the level
// loader's channel; level scene n named "Level{n}" at build position n; no empty chapter;
// palettes at least as long as the sky palette; a zone change every 1 or more levels; one
// running level manager and event manager in the game scene; a level loader with its level
// system, zoning and channel; zoning with its level system; a level system with its channels and
// chapters whose entries are game levels; and an EnvironmentRoot among the roots of every level
// scene.
std::vector<Engine::ContentRule> FlowContentRules();

}  // namespace GameAssets::Scripts

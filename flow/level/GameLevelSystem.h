#pragma once
#include "flow/level/LevelSystem.h"

namespace GameAssets::Scripts {

// The level system asset the game's content uses.
class GameLevelSystem final : public VornFramework::LevelSystem {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.GameLevelSystem")
};

}  // namespace GameAssets::Scripts

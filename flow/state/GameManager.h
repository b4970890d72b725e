#pragma once
// The game-state asset: raises the win and loss sequences and remembers whether the level ended.
// The flag is written after the raises, so every subscriber still sees the value from before.
// Neither WinGame nor LoseGame checks the flag: a second call raises its events again.

#include "flow/state/EventManager.h"
#include "framework/singletons/SingletonAsset.h"

namespace GameAssets::Scripts {

class GameManager final : public VornFramework::SingletonAsset<GameManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.GameManager")

    bool IsGameEnded() const { return isGameEnded; }
    void StartGame();
    void WinGame();
    void LoseGame();

    bool isGameEnded = false;
};

}  // namespace GameAssets::Scripts

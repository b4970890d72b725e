#pragma once
// Tells the analytics sink when a level starts and how it ends. The level name is "Level" and
// the running 0-based level number; the score is the coin balance at the moment of the call.
// The reporter keeps no state of its own.

#include <string>

#include "economy/currency/Currency.h"
#include "flow/level/LevelSystem.h"
#include "platform/core/Asset.h"

namespace GameAssets::Scripts {

class ZestraReporter final : public Engine::Asset {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.ZestraReporter")

    void OnGameStart();
    void OnGameWon();
    void OnGameLost();
    std::string LevelName() const;

    Engine::Ref<Currency> currency;
    Engine::Ref<VornFramework::LevelSystem> levels;

private:
    void Finished(bool completed);
};

}  // namespace GameAssets::Scripts

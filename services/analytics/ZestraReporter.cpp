/*
 * Builds each report when the event arrives, from the level number and balance of that moment; a
 * win and a loss share one path.
 */
#include "services/analytics/ZestraReporter.h"

#include "platform/web/Analytics.h"

namespace GameAssets::Scripts {

std::string ZestraReporter::LevelName() const {
    return "Level" + std::to_string(levels->VirtualLevelIndexForUI());
}

void ZestraReporter::OnGameStart() { Engine::Analytics::Current().LevelStarted(LevelName()); }

void ZestraReporter::OnGameWon() { Finished(true); }

void ZestraReporter::OnGameLost() { Finished(false); }

// The name is read afresh, so start and finish match only while the level number stays unchanged.
void ZestraReporter::Finished(bool completed) {
    Engine::Analytics::Current().LevelFinished(completed, static_cast<float>(currency->CurrentCurrency()),
                                               LevelName());
}

}  // namespace GameAssets::Scripts

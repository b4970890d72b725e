#pragma once
// Forwards GameStart, GameWon and GameLost of the event registry to the reporter. It subscribes
// every time it is enabled and never unsubscribes itself: the registry drops the subscriptions
// when it is disabled, and a channel ignores a second subscription of the same method.

#include "services/analytics/ZestraReporter.h"

namespace GameAssets::Scripts {

class AnalyticsHandler final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.AnalyticsHandler")

    void OnEnable() override;

    Engine::Ref<ZestraReporter> reporter;

private:
    void OnGameStarted() { reporter->OnGameStart(); }
    void OnGameWon() { reporter->OnGameWon(); }
    void OnGameLost() { reporter->OnGameLost(); }
};

}  // namespace GameAssets::Scripts

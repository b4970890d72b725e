/*
 * Connects three game events to private forwarders whenever the component is enabled; `reporter`
 * is read only when an event fires, so it may be assigned after enabling.
 */
#include "services/analytics/AnalyticsHandler.h"

#include "flow/state/EventManager.h"

namespace GameAssets::Scripts {

void AnalyticsHandler::OnEnable() {
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::GameStart,
                          Engine::Action::Bind<&AnalyticsHandler::OnGameStarted>(this));
    events.SubscribeEvent(GameEventType::GameWon, Engine::Action::Bind<&AnalyticsHandler::OnGameWon>(this));
    events.SubscribeEvent(GameEventType::GameLost, Engine::Action::Bind<&AnalyticsHandler::OnGameLost>(this));
}

}  // namespace GameAssets::Scripts

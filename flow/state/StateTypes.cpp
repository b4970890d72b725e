#include "flow/state/StateTypes.h"

#include "flow/state/GameManager.h"

namespace GameAssets::Scripts {

void RegisterStateTypes(Engine::TypeRegistry& registry) {
    std::vector<std::pair<std::string, GameEventType>> types;
    for (int i = 0; i < GameEventTypeCount; ++i) {
        const auto type = static_cast<GameEventType>(i);
        types.emplace_back(std::string(ToString(type)), type);
    }
    registry.Enum<GameEventType>("GameAssets.Scripts.GameEventType", types);
    registry.Record<GameEvents>("GameAssets.Scripts.GameEvents")
        .Field("gameEvent", &GameEvents::gameEvent)
        .Field("eventType", &GameEvents::eventType);
    registry.Component<EventManager>()
        .Field("events", &EventManager::events)
        .Operation("RaiseEvent", &EventManager::RaiseEvent);
    registry.Asset<GameManager>()
        .Field("isGameEnded", &GameManager::isGameEnded)
        .Operation("StartGame", &GameManager::StartGame)
        .Operation("WinGame", &GameManager::WinGame)
        .Operation("LoseGame", &GameManager::LoseGame);
}

}  // namespace GameAssets::Scripts
